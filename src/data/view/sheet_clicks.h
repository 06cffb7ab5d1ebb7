#pragma once

#include "data/view/sheet_geometry.h"

/// The mouse in the spreadsheet: marking rows and columns, and opening cells. The point is `Interaction::mouse`.
namespace tavrik {

/// What lies at a point of the sheet canvas.
SheetHit hitSheet(int x, int y);

void pressSheet();
void doubleClickSheet();
void dragInSheet();
void hoverInSheet();

/// Ends a drag; a rubber band marks the columns and rows that it covers.
void releaseSheet();

} // namespace tavrik
