/// Where the cells of the current sheet are. A *hit column* is 0 for the gutter and field + 1 for a field; a hit row
/// is a row position (the names row is 1).
#pragma once

#include "data/sheet_metrics.h"
#include "data/view/cell_editor.h"

#include <QPoint>
#include <QSize>
#include <optional>
#include <vector>

namespace tavrik {

constexpr int noHoverCell = -10;

/// The horizontal bands of the grid, from the top.
enum class SheetBand { Header, Frozen, Names, Rows };

struct SheetHit {
    SheetBand band = SheetBand::Header;
    Cell cell; ///< Column 0 is the gutter. The position counts only in the names row and below.

    bool inGutter() const { return cell.column == 0; }
    bool onRow() const { return band == SheetBand::Names || band == SheetBand::Rows; }
};

/// What of the sheet lies under the pointer, where a drag began, and how wide the cell editor was painted.
struct SheetPointer {
    std::optional<SheetHit> pressed; ///< Where the drag under way began. A double click starts none.
    int hoverColumn = noHoverCell;   ///< Hit column under the pointer.
    int hoverRow = noHoverCell;      ///< Hit row under the pointer, less 2.
    int cellSpan = 0;                ///< Columns that the cell editor covers.
};

/// The sheet canvas's, which the diagram canvas shares while it shows a sheet.
SheetPointer& sheetPointer();

/// Rows that fit under the header band of a canvas of that height.
int rowsThatFit(int canvasHeight);

/// Where the columns of the current sheet fall on a canvas.
struct SheetLayout {
    std::vector<int> columnX; ///< Left edges of the shown columns, and the right edge of the last.
};

/// Lays the current sheet out for a canvas of this size. `paintSheet` does it too.
SheetLayout layoutSheet(QSize canvas);

/// The cell at a point of the canvas: a hit column and a row position.
struct CellHit {
    int column = 0;
    int row = 0;
};

enum class HitColumns { Used, All };
CellHit hitTestCell(QPoint point, HitColumns columns = HitColumns::Used);
/// The same for the last mouse position.
CellHit hitTestCell(HitColumns columns = HitColumns::Used);

} // namespace tavrik
