/*
 * Turns a click on a diagram element into an action: editing its label, opening a property panel,
 * following a link, opening a folder entry, or starting a drag or a wiring. clickElement picks the
 * action from the row range, the hit zone, the view and the element type, while clickWhileEditing
 * takes over as long as a label is open. They share the Interaction and its edit buffer, whose row
 * is 0 when nothing is edited. Changes that can alter a label's size end with relayoutVenue.
 */
#include "diagrams/view/element_clicks.h"

#include "diagrams/branches.h"
#include "diagrams/drags.h"
#include "diagrams/edit_buffer.h"
#include "diagrams/element_edit.h"
#include "diagrams/interaction.h"
#include "diagrams/view/folder_clicks.h"
#include "diagrams/view/system_buttons.h"
#include "diagrams/view/view_services.h"
#include "diagrams/wiring.h"
#include "documents/view/formula_window.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "panels/venue_expansion.h"
#include "panels/view/panel_commands.h"
#include "shell/clipboard.h"
#include "shell/flag_words.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/picker.h"
#include "ui/views.h"

namespace tavrik {
namespace {

constexpr int packageSubtype = 1;

bool ignoresClicks(const Element& element)
{
    return element.flags.has({ElemFlag::Silent, ElemFlag::Fixed}) || element.is(ElemType::Connector) ||
           element.is(ElemType::Jump) || element.is(ElemType::Succeed);
}

void followLink(int row)
{
    shell().openWebLink(row);
}

bool isNetHead(const Element& element)
{
    return element.is(ElemType::Rule) &&
           (element.subtype == ruleSubtype::petriNet || element.subtype == ruleSubtype::petriStep);
}

/// One net is selected at a time.
void toggleNetSelection(int head)
{
    // Read before the loop changes any flag. Clicking an unselected head selects it and clears the
    // other net heads of the level; clicking the selected one leaves none selected.
    const bool select = !elem(head).flags.has(ElemFlag::Selected);
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
        if (isNetHead(elem(row))) {
            elem(row).flags.set(ElemFlag::Selected, select && row == head);
            putElem(row);
        }
    }
}

void clickIcon(int row, bool control)
{
    PropertyEdit& properties = shell().interaction().properties;
    Element& element = elem(row);
    properties.propElement = row;
    // Selection comes before the Control key. Test sets of a Grammar toggle independently, so
    // several can be selected at once, whereas the net heads of a PetriNet exclude one another.
    if (shell().frameState().diagramKind == "Grammar" && element.is(ElemType::Rule) &&
        element.subtype == ruleSubtype::testSet)
        element.flags.toggle(ElemFlag::Selected);
    else if (shell().frameState().diagramKind == "PetriNet" && isNetHead(element))
        toggleNetSelection(row);
    else if (control)
        editInFormulaPane(row);
    else
        openElementProperties(row);
    shell().redraw(Pane::Diagram);
}

void clickText(int row)
{
    if (elem(row).is(ElemType::Arc))
        openPropertyPanel("Gate", row);
    else
        beginElementEdit(row);
}

void clickPhysicalFrame(int row)
{
    Interaction& interaction = shell().interaction();
    if (elem(row).flags.has(ElemFlag::Picked))
        beginElementEdit(row);
    else if (elem(row).is(ElemType::Frame))
        clearMarks();
    else
        beginFrameDrag(interaction, row);
    shell().redraw(Pane::Diagram);
}

/// The text that a call of "_srcfile" or "_xpath" takes from the clipboard; nothing for any other element.
std::optional<std::string> argumentFromClipboard(const Element& call)
{
    const auto calls = [&call](std::string_view name) {
        return call.routeFlags.has(RouteFlag::BuiltinCall) && call.targetRule == findBuiltin(name);
    };
    if (!calls("_srcfile") && !calls("_xpath"))
        return std::nullopt;
    std::string text = clipboardText();
    if (calls("_srcfile"))
        return text.starts_with("http://") || text.starts_with("https://") ? std::optional(text) : std::nullopt;
    // The unsigned parameter matters: as signed values, bytes from 0x80 up, as found in UTF-8
    // text, would compare below a space and be lost. Tabs and line breaks go but spaces stay, so
    // "a", a tab and "b" give "//[ab]".
    std::erase_if(text, [](unsigned char byte) { return byte < ' '; });
    return text.empty() ? std::nullopt : std::optional("//[" + text + "]");
}

void clickCall(int row)
{
    const auto argument = argumentFromClipboard(elem(row));
    if (!argument) {
        beginElementEdit(row);
        return;
    }
    setElemId(row, escapeText(*argument));
    putElem(row);
    relayoutVenue();
    // Emptying the clipboard uses the argument up: the next click on such a call finds nothing to
    // take and opens the label for editing.
    setClipboardText({});
}

bool isFolderTreeEntry(const Element& element)
{
    return element.is(ElemType::FileEntry) || element.is(ElemType::Folder) || element.is(ElemType::Database);
}

/// Entries of a folder tree and links open what they stand for. False for other elements.
bool openEntry(int row)
{
    const Element& element = elem(row);
    // Tested first, because isFolderTreeEntry is true for file entries as well.
    if (element.is(ElemType::FileEntry))
        openFileEntry(row);
    else if (isFolderTreeEntry(element))
        enterFolder(row);
    else if (element.is(ElemType::Url))
        followLink(row);
    else
        return false;
    return true;
}

void clickByType(int row)
{
    if (elem(row).flags.has(ElemFlag::Picked))
        beginElementEdit(row);
    else if (!openEntry(row) && elem(row).is(ElemType::Call))
        clickCall(row);
}

} // namespace

// Changes nothing when the pane may not be replaced. Otherwise the ElementInFormula flag stays
// behind, and the press on the background reads it to know that a formula has to be committed.
void editInFormulaPane(int row)
{
    if (!views().formula->mayReplace())
        return;
    sys2Flags.set(Sys2::ElementInFormula);
    openElementInFormula(row);
    shell().setFileMenu("Formula");
}

void openElementProperties(int row)
{
    const Element& element = elem(row);
    // The subtype only chooses the default panel; a place, a transition or an arc replaces it
    // whatever its subtype is.
    std::string_view panel = element.subtype == packageSubtype ? ".SIO" : ".Element";
    if (element.is(ElemType::Place))
        panel = ".place";
    else if (element.is(ElemType::Transition))
        panel = ".trans";
    else if (element.is(ElemType::Arc))
        panel = ".gates";
    openPropertyPanel(panel, row);
}

// The order of the tests is the rule. Fixed rows and physical frames are settled before the hit
// zone counts. Outside the icon and the text the element type decides, even in the dependency
// view, which ignores clicks on those two zones. The maps view is tested before it, so a link
// still opens when both flags are set.
void clickElement(int row, bool control)
{
    Interaction& interaction = shell().interaction();
    if (ignoresClicks(elem(row)))
        return;
    if (row < firstDocumentRow)
        clickFixedRow(row);
    else if (isPhysicalFrame(row))
        clickPhysicalFrame(row);
    else if (interaction.hitZone == HitZone::WireHandle)
        beginWiring(interaction, row);
    else if (interaction.hitZone != HitZone::TitleIcon && interaction.hitZone != HitZone::Text)
        clickByType(row);
    else if (canvasView().has(CanvasFlag::MapsView) && elem(row).is(ElemType::Url))
        followLink(row);
    else if (canvasView().has(CanvasFlag::DependView))
        return;
    else if (interaction.hitZone == HitZone::TitleIcon)
        clickIcon(row, control);
    else
        clickText(row);
}

void doubleClickElement(int row)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    // The first of the two clicks has opened the label of a map's entry, but the entry itself is meant.
    if (row == editBuffer.row && canvasView().has(CanvasFlag::MapsView) && isFolderTreeEntry(elem(row)) &&
        editBuffer.text == editBuffer.original) {
        // Reached only while the text is unchanged; after typing, the double click selects a word
        // instead and the changes stay. The buffer is held by reference, so the test of its row
        // below sees the state after this call.
        endElementEdit();
        relayoutVenue();
    }
    if (row == editBuffer.row) {
        editBuffer.selectWord();
        shell().redraw(Pane::Diagram);
    } else if (editBuffer.row != 0 || (isPhysicalFrame(row) && elem(row).is(ElemType::FrameItem))) {
        clearMarks();
        beginElementEdit(row);
    } else {
        openEntry(row);
    }
}

// A press on the edited label only moves the caret and needs no new layout. A press elsewhere
// closes the picker and ends the edit before another begins, except that the edit box row is
// opened without ending the edit first.
void clickWhileEditing(HitCode hit)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    Interaction& interaction = shell().interaction();
    const bool onElement = hit.kind == HitKind::Element;
    if (onElement && hit.row == editBuffer.row) {
        editBuffer.placeCaret(caretUnderMouse(interaction.mouse, editBuffer.row));
        shell().redraw(Pane::Diagram);
        return;
    }
    interaction.menuElement = 0;
    closePicker();
    if (onElement && hit.row == fixedRow::editBox) {
        beginElementEdit(hit.row);
    } else {
        endElementEdit();
        if (onElement)
            beginElementEdit(hit.row);
    }
    relayoutVenue();
}

} // namespace tavrik
