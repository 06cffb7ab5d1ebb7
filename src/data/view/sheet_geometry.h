/// Where the cells of the current sheet are. A *hit column* is 0 for the gutter and field + 1 for a field; a hit row
/// is a row position (the names row is 1).
#pragma once

#include <QPoint>
#include <QSize>
#include <string>
#include <vector>

namespace tavrik {

constexpr int gutterChars = 8;
constexpr int noHoverCell = -10;

inline int sheetTop = 0; ///< Offset of the grid from the top of the canvas.
inline int hitColumn = 0;
inline int hitRow = 0;
inline int hitDocRow = 0;             ///< `hitRow` counted in the document dataset.
inline int hoverColumn = noHoverCell; ///< Hit column under the pointer.
inline int hoverRow = noHoverCell;    ///< Hit row under the pointer, less 2.
inline int cellSpan = 0;              ///< Columns that the cell editor covers.

/// What `layoutSheet` worked out for the canvas's present size.
inline std::vector<int> columnX; ///< Left edges of the shown columns, and the right edge of the last.
inline int visibleSheetRows = 0; ///< Rows that fit under the header band.

/// Size of a character of the sheet's font, and the distance between rows.
QSize sheetCharSize();
int sheetRowPitch();

/// Lays the current sheet out for a canvas of this size. `paintSheet` does it too.
void layoutSheet(QSize canvas);

enum class HitColumns { Used, All };
/// Sets `hitColumn`, `hitRow` and `hitDocRow` for a point of the canvas.
void hitTestCell(QPoint point, HitColumns columns = HitColumns::Used);
/// The same for the last mouse position.
void hitTestCell(HitColumns columns = HitColumns::Used);

/// The x at which a shown position starts: 0 is field 0, 1 the first scrolled field.
int columnOffset(int position);

/// "A" for field 0, "AA" for 26, "AAA" for 702.
std::string columnLabel(int field);

} // namespace tavrik
