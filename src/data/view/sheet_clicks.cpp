#include "data/view/sheet_clicks.h"

#include "data/data_slots.h"
#include "data/sheet_edit.h"
#include "data/sheet_rows.h"
#include "data/view/sheet_geometry.h"
#include "diagrams/element_edit.h"
#include "elements/element_rows.h"
#include "shell/commands.h"
#include "shell/edit_buffer.h"
#include "shell/interaction.h"
#include "shell/shell.h"
#include "ui/dialogs.h"

#include <algorithm>
#include <cstdlib>

namespace tavrik {
namespace {

constexpr int namesPosition = 1;
constexpr int columnDragThreshold = 15; ///< Less than this is a slip of the hand between two clicks.

Flags<SheetFlag>& currentSheetFlags()
{
    return dataSlots()[curSheet()].sheetFlags;
}

/// The mark of a hit column; null for the gutter, the rows' own numbers and beyond the last field.
ColumnMark* markOf(int column)
{
    const bool markable = column >= 1 && column <= maxSheetColumns && !holdsRowNumbers(column - 1);
    return markable ? &curSheetSlot().columnMark[column - 1] : nullptr;
}

void announceColumnMarks()
{
    for (QDialog* dialog : {dialogs().columns.data(), dialogs().picker.data()}) {
        if (auto* listener = dynamic_cast<CommandTarget*>(dialog))
            listener->command(Cmd::Refresh);
    }
}

void clearAllMarks()
{
    curSheetSlot().columnMark.fill(ColumnMark::None);
    clearSheetRowSelection();
    currentSheetFlags() = {};
    announceColumnMarks();
}

/// A drag that follows does to the other rows what the press did to this one.
void toggleRow(int position)
{
    const bool wasSelected = isSheetRowSelected(position - 1);
    currentSheetFlags().set(SheetFlag::RowJustDeselected, wasSelected);
    if (wasSelected) {
        deselectSheetRow(position - 1);
        surveySheetRowSelection();
    } else {
        selectSheetRow(position - 1);
    }
}

/// The mouse skips rows when it moves fast, so all since the press are covered.
void dragOverRows(int from, int to)
{
    const bool deselecting = currentSheetFlags().has(SheetFlag::RowJustDeselected);
    for (int position = std::min(from, to); position <= std::max(from, to); ++position)
        (deselecting ? deselectSheetRow : selectSheetRow)(position - 1);
    if (deselecting)
        surveySheetRowSelection();
}

void dragOverColumns(int from, int to)
{
    Interaction& interaction = shell().interaction();
    if (std::abs(interaction.mouse.x - interaction.press.at.x) <= columnDragThreshold)
        return;
    for (int column = std::min(from, to); column <= std::max(from, to); ++column) {
        if (ColumnMark* mark = markOf(column); mark && *mark == ColumnMark::None) {
            *mark = ColumnMark::X;
            announceColumnMarks();
        }
    }
}

void cycleColumnMark(int column)
{
    if (column == 1 && holdsRowNumbers(0)) {
        markSheetField(0, ColumnMark::X); // which says why it takes no mark
        return;
    }
    if (ColumnMark* mark = markOf(column)) {
        *mark = *mark == ColumnMark::Z ? ColumnMark::None : static_cast<ColumnMark>(static_cast<int>(*mark) + 1);
        announceColumnMarks();
    }
}

/// The editor's box grows over the next columns while its text is wider than its own.
bool onEditedCell(const SheetHit& hit)
{
    const auto edited = editedCell();
    return edited && hit.onRow() && hit.cell.position == edited->position && hit.cell.column >= edited->column &&
           hit.cell.column < edited->column + std::max(1, sheetPointer().cellSpan);
}

void pressWhileEditing(const SheetHit& hit)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    Interaction& interaction = shell().interaction();
    if (onEditedCell(hit))
        editBuffer.placeCaret(caretUnderMouse(interaction.mouse, editBuffer.row));
    else if (hit.onRow())
        openCellEditor(hit.cell);
    else
        editCell();
}

void dragOverCells(const SheetHit& hit)
{
    EditBuffer& editBuffer = shell().interaction().edit;
    Interaction& interaction = shell().interaction();
    if (editedCell()) {
        editBuffer.caret = caretUnderMouse(interaction.mouse, editBuffer.row);
    } else if (interaction.state == UiState::SheetRange || hit.cell != sheetPointer().pressed->cell) {
        interaction.state = UiState::SheetRange;
        interaction.band.to.x = interaction.mouse.x;
        interaction.band.to.y = interaction.mouse.y;
    }
}

/// The cell under a point, which during a drag may lie outside the canvas.
CellHit cellNear(int x, int y)
{
    return hitTestCell(QPoint(std::max(x, 1), std::max(y, sheetTop + 2)), HitColumns::All);
}

} // namespace

SheetHit hitSheet(int x, int y)
{
    const CellHit at = cellNear(x, y);
    const DataSlot& sheet = curSheetSlot();
    const int line = at.row - sheet.firstRow;
    if (line > namesPosition)
        return {SheetBand::Rows, {at.row, at.column}};
    if (line == namesPosition)
        return {SheetBand::Names, {namesPosition, at.column}};
    return {line == -sheet.frozenRows ? SheetBand::Header : SheetBand::Frozen, {0, at.column}};
}

void pressSheet()
{
    Interaction& interaction = shell().interaction();
    const SheetHit hit = hitSheet(interaction.mouse.x, interaction.mouse.y);
    sheetPointer().pressed = hit;
    shell().setFileMenu(cellNear(interaction.mouse.x, interaction.mouse.y).row > 0 ? "DataFrame" : "Spreadsheet");
    if (hit.band == SheetBand::Header || hit.inGutter()) {
        endElementEdit();
        if (hit.inGutter() && hit.band == SheetBand::Header)
            clearAllMarks();
        else if (hit.onRow())
            toggleRow(hit.cell.position);
    } else if (editedCell()) {
        pressWhileEditing(hit);
    }
    shell().setToolbarContext(true);
    shell().redraw(Pane::Sheet);
}

void doubleClickSheet()
{
    EditBuffer& editBuffer = shell().interaction().edit;
    Interaction& interaction = shell().interaction();
    const SheetHit hit = hitSheet(interaction.mouse.x, interaction.mouse.y);
    sheetPointer().pressed.reset();
    if (onEditedCell(hit))
        editBuffer.selectWord();
    else if (hit.inGutter())
        endElementEdit();
    else if (hit.band == SheetBand::Header)
        cycleColumnMark(hit.cell.column);
    else if (hit.band == SheetBand::Frozen)
        editCell();
    else
        openCellEditor(hit.cell);
    shell().redraw(Pane::Sheet);
}

void dragInSheet()
{
    Interaction& interaction = shell().interaction();
    const std::optional<SheetHit>& pressed = sheetPointer().pressed;
    if (!pressed)
        return;
    const SheetHit hit = hitSheet(interaction.mouse.x, interaction.mouse.y);
    if (pressed->inGutter()) {
        if (pressed->band == SheetBand::Rows && hit.band == SheetBand::Rows)
            dragOverRows(pressed->cell.position, hit.cell.position);
    } else if (pressed->band == SheetBand::Header) {
        dragOverColumns(pressed->cell.column, hit.cell.column);
    } else if (pressed->onRow()) {
        dragOverCells(hit);
    }
}

void hoverInSheet()
{
    constexpr int hoverRowOffset = 2;
    if (!isDatasetView(shownView()))
        return;
    const CellHit hit = hitTestCell();
    SheetPointer& pointer = sheetPointer();
    if (pointer.hoverColumn == hit.column && pointer.hoverRow == hit.row - hoverRowOffset)
        return;
    pointer.hoverColumn = hit.column;
    pointer.hoverRow = hit.row - hoverRowOffset;
    shell().redraw(Pane::Sheet);
}

void releaseSheet()
{
    Interaction& interaction = shell().interaction();
    sheetPointer().pressed.reset();
    if (interaction.state != UiState::SheetRange)
        return;
    const SheetHit start = hitSheet(interaction.band.from.x, interaction.band.from.y);
    const SheetHit end = hitSheet(interaction.band.to.x, interaction.band.to.y);
    const auto [left, right] = std::minmax(start.cell.column, end.cell.column);
    const auto [top, bottom] = std::minmax(start.cell.position, end.cell.position);

    DataSlot& sheet = curSheetSlot();
    sheet.columnMark.fill(ColumnMark::None);
    for (int column = std::max(left, 1); column <= std::min(right, maxSheetColumns); ++column) {
        if (ColumnMark* mark = markOf(column))
            *mark = ColumnMark::X;
    }
    announceColumnMarks();

    // The rows that are scrolled away under the names row are not part of what was seen.
    clearSheetRowSelection();
    if (top <= namesPosition)
        selectSheetRow(0);
    for (int position = std::max(top, sheet.firstRow + namesPosition + 1); position <= bottom; ++position)
        selectSheetRow(position - 1);

    interaction.clearSelection();
    shell().redraw(Pane::Sheet);
}

} // namespace tavrik
