#pragma once

#include <optional>

/// Editing a sheet's cells in place, and the programs of the cells in the band above it.
namespace tavrik {

struct Cell {
    int position = 0; ///< 1 is the names row.
    int column = 0;   ///< A hit column: 1 is field 0.

    bool operator==(const Cell&) const = default;
};

/// The cell that the editor has open.
std::optional<Cell> editedCell();

/// Commits the open cell and opens another, with the caret under the mouse. Missing rows are appended.
void openCellEditor(Cell cell);

enum class CellStep { Up, Down, Left, Right };

/// Commits the open cell and opens its neighbour, scrolling the sheet to keep it in view.
void stepCellEditor(CellStep step);

/// Finds or creates the program of the document dataset's cell under the mouse, and opens the cell panel for it.
void editCell();

/// Gives the cell under the mouse the picked palette entry as its formula.
void dropFormulaOnCell();

} // namespace tavrik
