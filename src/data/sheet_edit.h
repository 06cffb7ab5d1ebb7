/// Column and row commands of the current sheet. A `column` is a hit column: field + 1.
/// The column commands return whether the sheet changed; the caller then measures and repaints it and calls
/// `refreshSheetFrame`.
#pragma once

#include <cstdint>

namespace tavrik {

enum class ColumnMark : std::uint8_t;
enum class NewColumn { Empty, Ones, Index };

/// Removes the column from every row.
bool editSheetColumn(int column);
/// Puts the column on the clipboard as a bracketed list, its name first.
void copySheetColumn(int column);
/// Inserts the clipboard's list before the column.
bool pasteSheetColumn(int column);
bool insertSheetColumn(int column, NewColumn kind);
/// Moves the fields [first, first + count) one place towards field 0 (`shift` 1) or away from it (-1); the
/// neighbour goes to the other side, and widths and marks move with their fields. False when nothing moved.
bool moveSheetColumns(int first, int count, int shift);

/// Whether field `field` of the current sheet holds the rows' own numbers, which become the DataFrame's index and take
/// no mark. Field 0 does, unless it holds labels, as the SERIES sheet's index or a frame's index of texts.
bool holdsRowNumbers(int field);
/// Gives field `field` of the current sheet the mark that an Operator reads its X, Y or Z columns by. The rows' own
/// numbers take none: that is said, and false returned.
bool markSheetField(int field, ColumnMark mark);

enum class RowCommand { Insert, InsertProgramRow, Delete, Copy, Cut, Paste };

/// Works on the selected rows; `InsertProgramRow` and `Paste` put their rows before the row at `position`. A change
/// of rows is passed on to the sheet's DataFrame.
void clipSheetRows(RowCommand command, int position, int programSubtype = 0);
/// Called after Undo or Redo of the current sheet: the row count and the sheet's DataFrame follow its rows.
void sheetJournalStepped();
/// Called when the cell editor has changed a cell of the current sheet: its DataFrame follows before Python runs
/// anything, so that a run of edits costs one rebuild.
void sheetCellWritten();
/// Rebuilds the DataFrames that lack edited cells. The sheets run it before every statement goes to Python.
void refreshStaleFrames();

} // namespace tavrik
