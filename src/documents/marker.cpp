/*
 * Translates between the spelled form of a button and its fields. Packing happens when a marker is
 * made and unpacking when its payload is asked for, so markers can be read and written back
 * without touching the content. Parsing covers the head alone and leaves `hasStop` at its default;
 * splitting a passage finds each head, then looks at what follows it to settle the stop and the
 * picture's blank.
 */
#include "documents/marker.h"

#include "elements/base64.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "elements/scan.h"
#include "platform/text.h"

#include <algorithm>

namespace tavrik {

namespace {

constexpr std::string_view kindNames[] = {"Unassigned0", "Venue",       "Operator", "Dataset", "Execute", "Collapsed",
                                          "Series",      "Unassigned7", "Folder",   "Access",  "Next",    "OK"};

/// A comma or a closing bracket would end the field early.
std::string headerField(std::string_view text)
{
    return replaceAll(replaceAll(text, ",", "_"), "]", "_");
}

/// The part of `rest` that belongs to the marker whose head precedes it: its picture, if any, and its stop.
std::size_t tailLength(std::string_view rest, ButtonMarker& marker)
{
    // In plain text a blank stands for the picture. It is taken in before a stop or after a Series
    // without one; otherwise the length is 0 and the blank stays in the text.
    const std::size_t picture = rest.starts_with(' ') ? 1 : 0;
    marker.hasStop = rest.substr(picture).starts_with(ButtonMarker::stopText);
    if (marker.hasStop)
        return picture + ButtonMarker::stopText.size();
    return marker.kind == ButtonKind::Series ? picture : 0;
}

} // namespace

std::string_view buttonKindName(ButtonKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    // A negative number turns into a huge index, so it gets the general name too.
    return index < std::size(kindNames) ? kindNames[index] : "Button";
}

bool kindHasStop(ButtonKind kind)
{
    // Numbers outside the enumeration count as having a stop.
    return kind != ButtonKind::Unassigned0 && kind != ButtonKind::Series && kind != ButtonKind::Unassigned7;
}

ButtonMarker ButtonMarker::make(std::string_view payload, std::string_view caption, std::string_view key,
                                ButtonKind kind)
{
    // Passages are stored in the Windows code page when they fit; their opening section sign then tells it from UTF-8.
    const auto narrow = kind == ButtonKind::Collapsed ? toWindows1252(payload) : std::nullopt;
    return {kind, key.empty() ? newStamp(StampKind::Ticks) : headerField(key), headerField(caption),
            packText(narrow ? *narrow : payload), kindHasStop(kind)};
}

std::optional<ButtonMarker> ButtonMarker::parse(std::string_view head)
{
    if (!head.starts_with(markText) || !head.ends_with(lastText))
        return std::nullopt;
    // The two texts can't overlap, since `$` only opens them, so the subtraction can't go below
    // zero.
    const std::string_view inside = head.substr(markText.size(), head.size() - markText.size() - lastText.size());
    const std::size_t headerEnd = inside.find(']');
    // A second mark means that the first head was never finished; refusing it lets the search go
    // on to the inner one.
    if (headerEnd == std::string_view::npos || contains(inside, markText))
        return std::nullopt;

    constexpr std::size_t headerFields = 3;
    std::vector<std::string_view> fields = split(inside.substr(0, headerEnd), ',');
    // Missing fields become empty and extra ones are dropped: `4,k` has an empty caption.
    fields.resize(headerFields);
    std::string digits(fields[0]);
    std::erase_if(digits, [](char c) { return !hasClass(c, CharClass::Digit); });
    return ButtonMarker{static_cast<ButtonKind>(leadingInt(digits)), std::string(fields[1]), std::string(fields[2]),
                        std::string(inside.substr(headerEnd + 1))};
}

std::string ButtonMarker::head() const
{
    return fmt::format("{}{},{},{}]{}{}", markText, static_cast<int>(kind), key, caption, packed, lastText);
}

std::string ButtonMarker::payload() const
{
    auto bytes = unpackText(packed);
    if (!bytes)
        printOut("!The button's content is too large to unpack.\n");
    return decodeText(std::move(bytes).value_or(""));
}

bool ButtonMarker::hasKey(std::string_view other) const
{
    return firstCharacters(key, keyLength) == firstCharacters(other, keyLength);
}

std::vector<std::variant<std::string, ButtonMarker>> splitMarkedText(std::string_view text)
{
    std::vector<std::variant<std::string, ButtonMarker>> pieces;
    std::size_t mark = 0;
    while ((mark = text.find(ButtonMarker::markText, mark)) != std::string_view::npos) {
        const std::size_t last = text.find(ButtonMarker::lastText, mark);
        // No last text behind this mark means none behind later marks either, so the remainder is
        // plain text.
        if (last == std::string_view::npos)
            break;
        const std::size_t headEnd = last + ButtonMarker::lastText.size();
        auto marker = ButtonMarker::parse(text.substr(mark, headEnd - mark));
        const std::size_t tail = marker ? tailLength(text.substr(headEnd), *marker) : 0;
        // A refused mark is passed by one character only, so that a mark inside the same stretch
        // is still found; the refused text stays in front of the next piece.
        if (!marker || (kindHasStop(marker->kind) && !marker->hasStop)) {
            ++mark;
            continue;
        }
        if (mark > 0)
            pieces.emplace_back(std::string(text.substr(0, mark)));
        pieces.emplace_back(std::move(*marker));
        text.remove_prefix(headEnd + tail);
        mark = 0;
    }
    if (!text.empty())
        pieces.emplace_back(std::string(text));
    return pieces;
}

} // namespace tavrik
