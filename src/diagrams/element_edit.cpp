/*
 * Opens, commits and closes the in-place edit kept in the interaction's edit buffer.
 * beginElementEdit ends an edit that is still open, loads the row's text and sets the caret from
 * the mouse. endElementEdit writes the text back according to its mode, and closeEdit then resets
 * the shared state. An edit counts as open while the buffer's row is not 0, and the buffer also
 * remembers the node, because the row may stand for another element by the time the text is
 * committed.
 */
#include "diagrams/element_edit.h"

#include "data/data_slots.h"
#include "data/sheet_edit.h"

#include "diagrams/branches.h"
#include "diagrams/edit_commands.h"
#include "diagrams/hover.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/journal.h"
#include "panels/element_text.h"
#include "panels/frame_items.h"
#include "panels/venue_expansion.h"
#include "platform/text.h"
#include "shell/canvas_geometry.h"
#include "shell/commands.h"
#include "shell/edit_buffer.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <algorithm>

namespace tavrik {
namespace {

// The low 12 bits of an element's image hold an item number: an image of 0x3002 gives item 2.
constexpr int itemMask = 0xFFF;
constexpr int cellTextInset = 4;

bool isDocumentRow(int row)
{
    return row >= firstDocumentRow && row < firstPanelRow;
}

bool isListRow(const Element& element)
{
    return element.is(ElemType::DataRow) || element.is(ElemType::ProgramRow) || element.is(ElemType::ListRow);
}

bool isEditable(int row)
{
    // These three rows can be edited even when they carry the Fixed flag.
    const bool always = row == fixedRow::overlayBox || row == fixedRow::hintBox || row == fixedRow::cellEditor;
    return isElemRow(row) && (always || !elem(row).flags.has(ElemFlag::Fixed));
}

std::string textToEdit(int row)
{
    const Element& element = elem(row);
    if (isEditField(elem(row)))
        return plainText(getElemCode(row));
    if (row == fixedRow::editBox || element.nodeAddress == noNode)
        return elemTitle(row);

    const std::string id = rawAttrOf(element.nodeAddress, "id");
    // Items count from 1 and fields from 0, so item 2 reads field 1. With item 0 the whole id is
    // edited.
    if (const int item = element.image & itemMask; isListRow(element) && item > 0)
        return plainText(rowField(id, item - 1));
    if (element.is(ElemType::Tag)) // its quote marks show as curly quotes
        return fromCodePoints(toCodePoints(xmlUnescape(id)));
    return plainText(id);
}

std::string withStraightQuotes(std::string_view text)
{
    // Works on code points because a curly quote takes several bytes in UTF-8.
    std::u32string characters = toCodePoints(text);
    for (char32_t& character : characters) {
        if (character == U'“' || character == U'”')
            character = '"';
        else if (character == U'‘' || character == U'’')
            character = '\'';
    }
    return fromCodePoints(characters);
}

void commitReference(int row)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    setElemRef(row, escapeText(editBuffer.text));
    putElem(row);
    shell().redraw(Pane::Diagram);
}

void commitLabel(int row)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    if (isEditField(elem(row))) {
        setElemCode(row, escapeText(editBuffer.text));
        putElem(row);
    } else {
        // A tag is shown for editing with curly quotes, so they are turned back into straight ones
        // before its title is stored.
        commitTitle(editedJournal(), row,
                    elem(row).is(ElemType::Tag) ? withStraightQuotes(editBuffer.text) : editBuffer.text);
    }
}

/// The panel view stores what is typed into its own rows as it is typed.
void commitText()
{
    EditBuffer& editBuffer = shell().interaction().edit;
    // Unchanged text is not written, so opening and closing an edit leaves no step in the journal.
    if (editBuffer.caret == 0 || editBuffer.text == editBuffer.original)
        return;
    if (editBuffer.row == fixedRow::editBox) {
        // The edit box's image holds the row of the element whose reference is being edited.
        commitReference(elem(fixedRow::editBox).image);
    } else if (editBuffer.row == fixedRow::cellEditor) {
        if (isNode(editBuffer.node) && commitTitle(editedJournal(), editBuffer.row, editBuffer.text))
            sheetCellWritten();
    } else if (isDocumentRow(editBuffer.row)) {
        // If the row no longer shows the node with which the edit began, the node's present row is
        // used. An edit begun in row 40 whose node now stands in row 42 is stored in 42; if the
        // node has no row, the text is dropped.
        if (const int row =
                elem(editBuffer.row).nodeAddress == editBuffer.node ? editBuffer.row : rowOfNode(editBuffer.node))
            commitLabel(row);
    }
    refreshUndoControls();
}

void deleteEditedItem()
{
    const Element& element = elem(shell().interaction().edit.row);
    if (shell().interaction().edit.row == noRow || element.nodeAddress == noNode)
        return;
    // The item is deleted by giving the row a mark as its id and passing the item number in image
    // to putElemItem.
    setElemId(shell().interaction().edit.row, deleteItemMark);
    putElemItem(shell().interaction().edit.row, element.nodeAddress, element.image);
}

bool formulaPaneHoldsTexts()
{
    PropertyEdit& properties = shell().interaction().properties;
    return properties.formulaElement != 0 && properties.formulaElement < firstPanelRow;
}

void closeEdit()
{
    EditBuffer& editBuffer = shell().interaction().edit;
    Interaction& interaction = shell().interaction();
    // Read before the row is cleared below, since it decides whether the sheet is repainted.
    const bool wasCell = editBuffer.row == fixedRow::cellEditor;
    elem(fixedRow::cellEditor).image = 0;
    interaction.runRuleElement = interaction.infoElement = 0;
    interaction.curElement = editBuffer.row = noRow;
    // Caret 0 marks the edit as closed; commitText stores nothing in that state.
    editBuffer.placeCaret(0);
    forgetCurrentItem(interaction);
    if (wasCell)
        shell().redraw(Pane::Sheet);
}

int iconRoomOf(int row)
{
    const Element& element = elem(row);
    const bool showsIcon =
        row != fixedRow::hintBox && !isGroupBox(element) && !settings().sys1Flags.has(Sys1::RunOnDll);
    return hasIconRoom(element) && showsIcon ? iconRoom : 0;
}

} // namespace

void beginElementEdit(int row)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    Interaction& interaction = shell().interaction();
    if (!isEditable(row))
        return;
    if (editBuffer.row != 0) {
        // closeEdit sets the cell editor's image to 0. When one cell edit follows another, the new
        // cell's image is already in that row, so it is saved here and put back afterwards.
        const int item = elem(row).image;
        endElementEdit(row == fixedRow::editBox ? EditEnd::CommitTextOnly : EditEnd::Commit);
        elem(row).image = item;
    } else if (row != fixedRow::cellEditor) {
        interaction.cancelPending();
    }

    if (isPhysicalFrame(row))
        interaction.caretClickElement = row;
    interaction.curElement = editBuffer.row = ElementRow{row};
    editBuffer.node = elem(row).nodeAddress;
    editBuffer.start(textToEdit(row));
    // The row and the text have to be set before this call: caretUnderMouse gives 0 without a row
    // and measures the buffer's text.
    editBuffer.placeCaret(caretUnderMouse(interaction.mouse, row));
    shell().setToolbarContext(true);

    if (row < firstDocumentRow)
        return;
    relayoutVenue();
    if (elem(row).is(ElemType::Group))
        shell().commandTo(Pane::Diagram, Cmd::PickMethod);
}

bool endElementEdit(EditEnd mode)
{
    PropertyEdit& properties = shell().interaction().properties;
    switch (mode) {
    case EditEnd::Cancel:
        properties.cellEditMode = false;
        // Tested before formulaElement is cleared, because formulaPaneHoldsTexts depends on it.
        if (formulaPaneHoldsTexts() || settings().sys2Flags.has(Sys2::PropertyEdit))
            showPadOrPanel();
        properties.formulaElement = 0;
        break;
    case EditEnd::CommitFormula:
        applyElementProperty();
        break;
    case EditEnd::DeleteItem:
        deleteEditedItem();
        break;
    case EditEnd::Commit:
    case EditEnd::CommitTextOnly:
        // Just the two commit modes report that nothing was open; the others go on to closeEdit in
        // any case.
        if (shell().interaction().edit.row == 0)
            return false;
        if (mode == EditEnd::Commit && shownView() == ViewKind::Diagram && formulaPaneHoldsTexts())
            applyElementProperty();
        commitText();
        break;
    }
    closeEdit();
    shell().setToolbarContext(true);
    return true;
}

int caretUnderMouse(Point mouse, int row)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    if (editBuffer.row == 0)
        return 0;
    const Element& element = elem(row);
    if (row == fixedRow::cellEditor) {
        const MeasuredText line{.text = editBuffer.text, .font = FontSlot::Small};
        // positionAt counts bytes from 0 and boundaries count from 1. A click before the first
        // character gives 0 + 1 = 1, which stays distinct from the 0 of a closed edit.
        return static_cast<int>(line.positionAt(0, mouse.x - element.left - cellTextInset)) + 1;
    }
    const MeasuredText text = sizeElementText(FontSlot::Label, editBuffer.text, row);
    const int line = (mouse.y - element.top - textInset) / slotMetrics(FontSlot::Label).lineHeight;
    const int x = mouse.x - element.left - elemPad - iconRoomOf(row);
    return static_cast<int>(text.positionAt(std::clamp(line, 0, text.lineBreaks()), x)) + 1;
}

} // namespace tavrik
