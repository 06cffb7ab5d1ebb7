#pragma once

/// The ways of scrolling the current sheet. Each keeps the viewport marker in step; the caller repaints.
namespace tavrik {

void scrollSheetToRow(int firstRow);
/// Pages count downwards.
void pageSheet(int pages);
void scrollSheetToMarker();

/// Scrolls as little as it takes to show a cell; `column` is a hit column.
void revealCell(int position, int column);

/// What the wheel does depends on where the mouse is: over the gutter it sizes the frozen band, over the header it
/// scrolls the columns, over a name it sizes that column, and elsewhere it scrolls the rows.
void turnWheelInSheet(int notches);

} // namespace tavrik
