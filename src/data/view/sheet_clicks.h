#pragma once

#include "data/view/cell_editor.h"

/// The mouse in the spreadsheet: marking rows and columns, and opening cells. The point is `Interaction::mouse`.
namespace tavrik {

/// The horizontal bands of the grid, from the top.
enum class SheetBand { Header, Frozen, Names, Rows };

struct SheetHit {
    SheetBand band = SheetBand::Header;
    Cell cell; ///< Column 0 is the gutter. The position counts only in the names row and below.

    bool inGutter() const { return cell.column == 0; }
    bool onRow() const { return band == SheetBand::Names || band == SheetBand::Rows; }
};

/// What lies at a point of the sheet canvas.
SheetHit hitSheet(int x, int y);

void pressSheet();
void doubleClickSheet();
void dragInSheet();
void hoverInSheet();

/// Ends a drag; a rubber band marks the columns and rows that it covers.
void releaseSheet();

} // namespace tavrik
