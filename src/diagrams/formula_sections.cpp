// Takes an element's texts back from the Formula pane.

#include "diagrams/element_edit.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/xml_text.h"
#include "panels/panel_builder.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "shell/commands.h"
#include "shell/cursor_kind.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"

#include <algorithm>

namespace tavrik {
namespace {

constexpr std::string_view sectionMark = "§";

struct Section {
    std::string_view name;
    void (*store)(int row, std::string_view escaped);
};

// Table order decides when names share a setter: a text with both Identity and Cell ends up with
// the Cell body, because `setElemId` runs for Identity first and for Cell later, wherever they
// stand in the text.
constexpr Section sections[] = {
    {"Identity", setElemId},  {"Reference", setElemRef},  {"Presets", setElemPreset}, {"Program", setElemCode},
    {"Payload", setElemTime}, {"Description", setElemId}, {"Product", setElemId},     {"Cell", setElemId},
    {"Show", setElemCode},    {"Code", setElemTime},
};

std::string_view withoutSurroundingBlanks(std::string_view text)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and the letters
    // of UTF-8 text would be trimmed as blanks.
    const auto isSpaceOrControl = [](char byte) { return static_cast<unsigned char>(byte) <= ' '; };
    while (!text.empty() && isSpaceOrControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpaceOrControl(text.back()))
        text.remove_suffix(1);
    return text;
}

/// False when the text has no section.
bool storeSections(int row, std::string_view text)
{
    bool stored = false;
    for (const Section& section : sections) {
        // A missing section calls no setter, while a heading with nothing after it stores an empty
        // text.
        if (const auto body = getMarkedSection(text, section.name)) {
            section.store(row, escapeText(*body));
            stored = true;
        }
    }
    putElem(row);
    return stored;
}

/// The program of the property panel's field says which of the element's texts it stands for.
void storeProperty(std::string_view text)
{
    PropertyEdit& properties = shell().interaction().properties;
    // The selected field only names the target; the text goes to `propElement`. With neither
    // prefix nothing is set, yet the element is still put and the panel refreshed.
    const std::string field = getElemCode(shell().panelState().selection.element);
    if (field.starts_with(".$cp"))
        setElemCode(properties.propElement, escapeText(text));
    else if (field.starts_with(".$dt"))
        setElemTime(properties.propElement, escapeText(text));
    putElem(properties.propElement);
    refreshPropertyPanel();
}

void storeCell()
{
    PropertyEdit& properties = shell().interaction().properties;
    const int row = shell().interaction().edit.row == fixedRow::cellEditor ? shell().interaction().edit.row
                                                                           : fixedRow::documentCell;
    if (const Element& cell = elem(row); cell.nodeAddress != noNode)
        putElemItem(row, cell.nodeAddress, cell.image);
    properties.cellEditMode = false;
    shell().redraw(Pane::Sheet);
}

} // namespace

// For the name Code, "§[Code] a = 1 §[Show] b" gives "a = 1". Only the first matching heading
// counts, and the body runs to the next "§[" or to the end of the text. No heading gives nullopt,
// which differs from an empty body.
std::optional<std::string> getMarkedSection(std::string_view text, std::string_view name)
{
    const std::string heading = std::string(sectionMark).append("[").append(name).append("]");
    const std::size_t start = text.find(heading);
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start + heading.size());
    // A section sign without a bracket is part of the text.
    return std::string(withoutSurroundingBlanks(text.substr(0, text.find(std::string(sectionMark) + '['))));
}

void applyElementProperty(int row)
{
    shell().commandTo(Pane::Diagram, Cmd::ApplyFormulaText, row);
}

bool storeFormulaText(int row, std::string_view text)
{
    PropertyEdit& properties = shell().interaction().properties;
    setCursorKind(CursorKind::Arrow);
    // Read before `storeCell` clears the mode; an edited cell counts as stored even if the text
    // has no section.
    bool stored = properties.cellEditMode;
    if (properties.formulaElement == formulaHoldsProperty) {
        storeProperty(text);
        stored = true;
    } else if (shell().frameState().activeEditor == formulaEditor &&
               (row != 0 || properties.formulaElement >= firstDocumentRow)) {
        // The call stands left of the `||` so that sections are stored even when `stored` is
        // already true.
        stored = storeSections(row ? row : properties.formulaElement, text) || stored;
    }
    showPadOrPanel();
    if (properties.cellEditMode)
        storeCell();
    properties.formulaElement = 0;
    return stored;
}

void showPadOrPanel()
{
    settings().sys2Flags.clear(Sys2::PropertyEdit);
    const LastTool& last = shell().frameState().lastTool;
    if (last.name == "Panel" && panelCount > 0) {
        // With 3 panels a remembered 5 becomes 2. The test for at least one panel keeps the upper
        // bound from falling below 0; without panels, the choice falls through to the editor pane.
        curPanel = std::clamp(last.panel, 0, panelCount - 1);
        shell().showPane(Pane::Panel);
    } else if (last.name == "Formula") {
        shell().showPane(Pane::Formula);
    } else if (last.editor < padCount) {
        shell().showPane(editorPane(last.editor));
    }
}

} // namespace tavrik
