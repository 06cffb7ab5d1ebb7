/// Where the cells of the current sheet are. A *hit column* is 0 for the gutter and field + 1 for a field; a hit row
/// is a row position (the names row is 1).
#pragma once

#include "data/sheet_metrics.h"

#include <QPoint>
#include <QSize>
#include <vector>

namespace tavrik {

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

/// Lays the current sheet out for a canvas of this size. `paintSheet` does it too.
void layoutSheet(QSize canvas);

enum class HitColumns { Used, All };
/// Sets `hitColumn`, `hitRow` and `hitDocRow` for a point of the canvas.
void hitTestCell(QPoint point, HitColumns columns = HitColumns::Used);
/// The same for the last mouse position.
void hitTestCell(HitColumns columns = HitColumns::Used);

} // namespace tavrik
