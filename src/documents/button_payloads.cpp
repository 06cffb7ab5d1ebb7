/*
 * Converts between a button's payload, which is element text with quoted attributes, and the fixed
 * row in which the button is edited. Loading copies five attributes into the row; writing back
 * either builds a new element from the row or patches the old payload, depending on the button's
 * kind. The scanner works directly on the text and expects double quotes to come in pairs. Dataset
 * payloads can also be read into a sheet.
 */
#include "documents/button_payloads.h"

#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"
#include "elements/element_rows.h"
#include "elements/element_type.h"
#include "elements/fixed_rows.h"
#include "elements/readers.h"
#include "elements/xml_text.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace tavrik {

namespace {

constexpr auto npos = std::string_view::npos;
constexpr int programType = static_cast<int>(ElemType::Operator);

// Pairs an attribute with the row text it fills. The getter's result is escaped before it is
// written out, while the setter takes text that is still escaped.
struct RowText {
    std::string_view attribute;
    std::string (*get)(int row);
    void (*set)(int row, std::string_view escaped);
};

constexpr RowText rowTexts[] = {
    {"id", getElemId, setElemId},   {"cp", getElemCode, setElemCode}, {"im", getElemPreset, setElemPreset},
    {"sy", getElemRef, setElemRef}, {"dt", getElemTime, setElemTime},
};

/// Where an attribute stands: from the blank before its name to the end of its closing quote.
struct AttributePlace {
    std::size_t start;
    std::size_t value;
    std::size_t valueEnd;
};

// Visits each quoted value and checks whether the name stands just before it. For `<vqzt id="7"/>`
// the result is start 5, value 10 and end 11. An unclosed quote ends the search, and `from` must
// lie outside a value.
std::optional<AttributePlace> findAttribute(std::string_view payload, std::string_view name, std::size_t from = 0)
{
    const std::string opening = fmt::format(" {}=", name);
    // Stepping from value to value keeps a look-alike at the end of one, as in cp="f(x, id=", from matching.
    for (std::size_t open = payload.find('"', from); open != npos;) {
        const std::size_t close = payload.find('"', open + 1);
        if (close == npos)
            break;
        if (payload.substr(0, open).ends_with(opening))
            return AttributePlace{open - opening.size(), open + 1, close};
        open = payload.find('"', close + 1);
    }
    return std::nullopt;
}

// A missing attribute and an empty one both give an empty view. The view points into the payload
// and must not outlive it.
std::string_view rawValue(std::string_view payload, std::string_view name)
{
    const auto place = findAttribute(payload, name);
    return place ? payload.substr(place->value, place->valueEnd - place->value) : std::string_view();
}

std::string withoutAttribute(std::string_view payload, std::string_view name)
{
    std::string rest;
    std::size_t from = 0;
    while (const auto place = findAttribute(payload, name, from)) {
        rest += payload.substr(from, place->start - from);
        // Continues after the closing quote, so `<a dt="1" id="2"/>` without dt becomes `<a
        // id="2"/>`. Repeated attributes are all removed.
        from = place->valueEnd + 1;
    }
    return rest.append(payload.substr(from));
}

/// The payload without its dt texts and under the row's id.
std::string renamed(std::string_view payload)
{
    std::string text = withoutAttribute(payload, "dt");
    // A payload without an id is not given one.
    if (const auto id = findAttribute(text, "id"))
        text.replace(id->value, id->valueEnd - id->value, escapeXml(getElemId(fixedRow::button)));
    return text;
}

std::string captionOfRow()
{
    const std::string text = plainText(getElemTime(fixedRow::button));
    // Keeps the first word: `Oslo 2 days` gives `Oslo`. Text without white space is kept whole,
    // and text that starts with it gives an empty caption.
    return text.substr(0, text.find_first_of(whiteSpace));
}

std::string elementOfRow()
{
    std::string element = fmt::format("<vqzt rl=\"{:x}\"", programType);
    // All five attributes are written, even when empty.
    for (const RowText& text : rowTexts)
        element += fmt::format(" {}=\"{}\"", text.attribute, escapeXml(text.get(fixedRow::button)));
    return element + "/>";
}

} // namespace

std::string payloadText(std::string_view payload, std::string_view attribute)
{
    return plainText(rawValue(payload, attribute));
}

std::string programPayload(std::string_view program)
{
    return fmt::format(R"(<vqzt rl="{:x}" id="" dt="" cp="{}"/>)", programType, escapeText(program));
}

void loadButtonRow(std::string_view payload)
{
    // An attribute that the payload lacks is set to empty text, so nothing of the previously
    // edited button remains in the row.
    for (const RowText& text : rowTexts)
        text.set(fixedRow::button, rawValue(payload, text.attribute));
}

std::optional<ButtonContent> editedButtonContent(const ButtonMarker& marker)
{
    switch (marker.kind) {
    case ButtonKind::Venue:
        // The payload is returned unchanged; only the caption comes from the row.
        return ButtonContent{marker.payload(), captionOfRow()};
    case ButtonKind::Dataset: {
        const std::string payload = renamed(marker.payload());
        // The row's title serves as caption only if the payload carries an id. Otherwise the first
        // word of the time text is used.
        return ButtonContent{payload, findAttribute(payload, "id") ? elemTitle(fixedRow::button) : captionOfRow()};
    }
    case ButtonKind::Folder:
        return ButtonContent{renamed(marker.payload()), {}};
    case ButtonKind::Execute:
    case ButtonKind::Operator:
    case ButtonKind::Access:
    case ButtonKind::Next:
    case ButtonKind::Ok:
        return ButtonContent{elementOfRow(), {}};
    default:
        return std::nullopt;
    }
}

bool loadDatasetPayload(std::string_view name, std::string_view payload)
{
    const NodeId root = openDataSlot(name, {SlotOpen::Replace, SlotOpen::Bare});
    if (!root)
        return false;
    readElemTextAt(payload, root);
    // Sizing comes after reading, so that it sees the new rows.
    sizeSheetColumns(curSheet());
    // The sheet's DataFrame follows, as it does for a sheet opened from a file; a stale one would answer for it.
    if (sheetHasFrame(curSheetSlot()))
        refreshSheetFrame();
    return true;
}

} // namespace tavrik
