/*
 * Opens sheet cells for editing in place and attaches formulas to cells of a dataset. A cell
 * travels as a position and column pair, and is packed into one integer wherever an element's
 * image value has to hold it. The in-place editor and the formula panel each load their target
 * into a fixed element row, so the edit under way has to be ended before that row is loaded again.
 * Formulas are children of a dataset's header, found by comparing their image with the packed key.
 */
#include "data/view/cell_editor.h"

#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "data/view/sheet_geometry.h"
#include "data/view/sheet_scrolling.h"
#include "diagrams/element_edit.h"
#include "elements/attr_line.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "panels/view/panel_commands.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/interaction.h"
#include "shell/settings.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

// An element's image value holds a cell as a key: the position above twelve bits of column.
constexpr int columnBits = 12;
// Serves both as the mask for the low bits and as the highest column a key can hold, 4095.
constexpr int lastColumn = (1 << columnBits) - 1;
// The 20 bits left above the column allow positions up to 1048575.
constexpr int lastPosition = (1 << (32 - columnBits)) - 1;

// Position 3, column 2 gives 3 * 4096 + 2 = 12290, and `cellOf(12290)` returns {3, 2}. The mask
// cuts a column above 4095 down to its low bits, which would name another cell, so callers check
// with `isCell()` first.
int keyOf(Cell cell)
{
    return static_cast<int>(static_cast<Word>(cell.position) << columnBits | (cell.column & lastColumn));
}

Cell cellOf(int key)
{
    return {static_cast<int>(static_cast<Word>(key) >> columnBits), key & lastColumn};
}

// Checks the position only from below; `openCellEditor()` tests the upper limit itself.
bool isCell(Cell cell)
{
    return cell.position >= 1 && cell.column >= 1 && cell.column <= lastColumn;
}

// Each comparison counts as 0 or 1, so Up adds 0 - 1 = -1 to the position. The result can lie
// outside the sheet, and the caller has to check it.
Cell neighbour(Cell cell, CellStep step)
{
    cell.position += (step == CellStep::Down) - (step == CellStep::Up);
    cell.column += (step == CellStep::Right) - (step == CellStep::Left);
    return cell;
}

// A linear scan that returns the first match, or `noNode` when the cell has no formula.
NodeId formulaAt(NodeId header, int key)
{
    for (const NodeId row : children(header)) {
        if (const RlValues values = rlOf(row); values.kind() == ElemType::Formula && values.image == key)
            return row;
    }
    return noNode;
}

// The root is read again after opening, since `openDocDataset()` may have changed it. The header
// can still be `noNode`, which `editCell()` checks.
NodeId documentDatasetHeader()
{
    if (dataSlots().docDatasetSlot == 0 || dataSlots().docDataset().root == noNode)
        openDocDataset(folders().szDataRoot + "/DataSpace/new.vqzt", false);
    return datasetHeader(dataSlots().docDataset().root);
}

} // namespace

// No separate copy of the open cell is kept: it is decoded from the image of the editor's fixed
// row, and only while that row is the one being edited.
std::optional<Cell> editedCell()
{
    return shell().interaction().edit.row == fixedRow::cellEditor
               ? std::optional(cellOf(elem(shell().interaction().edit.row).image))
               : std::nullopt;
}

void openCellEditor(Cell cell)
{
    PropertyEdit& properties = shell().interaction().properties;
    // Comes before any check, so the previous cell is committed even when the new one is refused.
    endElementEdit();
    if (cell.position > lastPosition) {
        // Position 1 is the names row, hence one data row fewer than there are positions.
        printOutf("!Only the first %d rows of a sheet can be edited in place.\n", lastPosition - 1);
        return;
    }
    const DataSlot& sheet = curSheetSlot();
    // A cell outside the sheet becomes `noNode`: no editor opens, but the redraw still removes the
    // old one.
    const NodeId row = isCell(cell) ? getSheetRowN(sheet.root, MissingRows::Create, cell.position) : noNode;
    if (row != noNode && loadElem(row, fixedRow::cellEditor, keyOf(cell))) {
        Element& editor = elem(fixedRow::cellEditor);
        editor.image = keyOf(cell);
        // Column 1 stays at offset 0 however far the sheet is scrolled. For the others the scroll
        // is subtracted: column 5 with `firstColumn` 2 asks for offset 5 - 1 - 2 = 2.
        editor.left = columnOffset(cell.column == 1 ? 0 : cell.column - 1 - sheet.firstColumn);
        properties.cellEditMode = false;
        sheetPointer().cellSpan = 0;
        beginElementEdit(fixedRow::cellEditor);
    }
    shell().redraw(Pane::Sheet);
}

void stepCellEditor(CellStep step)
{
    if (const auto from = editedCell()) {
        const Cell to = neighbour(*from, step);
        // Scrolling comes first because `openCellEditor()` places the editor from the sheet's
        // `firstColumn`.
        if (isCell(to))
            revealCell(to.position, to.column);
        openCellEditor(to);
    }
}

void editCell()
{
    PropertyEdit& properties = shell().interaction().properties;
    Interaction& interaction = shell().interaction();
    endElementEdit();
    const NodeId header = documentDatasetHeader();
    if (header == noNode)
        return;
    const int column = hitTestCell(HitColumns::All).column;
    const int line = (interaction.mouse.y - sheetTop - 2) / sheetRowPitch();
    const Cell cell{line - dataSlots().docDataset().firstRow, column};
    if (!isCell(cell))
        return;

    const int key = keyOf(cell);
    // A new formula starts with no text but already carries the key in its image, so the next
    // click on the cell finds this node instead of appending another.
    NodeId node = formulaAt(header, key);
    if (node == noNode)
        node = appendChild(header, AttrLine(RlValues{.type = ElemType::Formula, .image = key}, "").str());
    loadElem(node, fixedRow::documentCell, key);
    properties.cellEditMode = true;
    interaction.curElement = interaction.edit.row = ElementRow{fixedRow::documentCell};
    settings().sys2Flags.set({Sys2::CellInFormula, Sys2::PropertyEdit});
    shell().setToolbarContext(true);
    openPropertyPanel(".Cell", fixedRow::documentCell);
    shell().redraw(Pane::Sheet);
}

void dropFormulaOnCell()
{
    Interaction& interaction = shell().interaction();
    const CellHit hit = hitTestCell();
    const NodeId header = datasetHeader(curSheetSlot().root);
    const Cell cell{hit.row, hit.column};
    const RlValues picked = rlOf(interaction.drop.node);
    if (header == noNode || !isCell(cell) || picked.kind() != ElemType::Formula)
        return;
    const int key = keyOf(cell);
    // A cell that already has a formula keeps it; the message shows the key, the node and its
    // line.
    if (const NodeId taken = formulaAt(header, key)) {
        printOutf(":33:=  %8x  %8x    [%s]", key, taken.word(), lineOf(taken));
    } else if (const NodeId last = lastChild(header)) {
        // Only the type and the raw "cp" attribute come from the palette entry; the image is the
        // target cell's key. The undo bracket is opened before the insertion so that the insertion
        // falls inside it.
        AttrLine line(RlValues{.type = picked.type, .image = key}, "");
        const UndoBracket step(editedJournal());
        insertNode(editedJournal(), line.setRaw("cp", rawAttrOf(interaction.drop.node, "cp")).str(), last,
                   RelCode::After);
    }
}

} // namespace tavrik
