/// The measures of the current sheet's grid, in pixels.
#pragma once

#include <string>

namespace tavrik {

constexpr int gutterChars = 8; ///< Width of the row numbers' gutter.
constexpr int sheetTop = 0;    ///< Offset of the grid from the top of the canvas.

int sheetCharWidth();
int sheetRowPitch();

/// The field at a shown position: 0 is always field 0, and 1 the first field that is not scrolled out of view.
int fieldAtPosition(int position);
/// 0 for a field beyond the last possible one.
int fieldWidth(int field);
/// The x at which a shown position starts.
int columnOffset(int position);

/// "A" for field 0, "AA" for 26, "AAA" for 702.
std::string columnLabel(int field);

} // namespace tavrik
