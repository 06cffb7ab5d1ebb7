/*
 * Moves the current sheet's first shown row and column, and converts between that position and the
 * viewport marker on the canvas. Paging, the wheel and cell reveal pass through the two scroll
 * functions, which clamp a position, store it in the current slot and then recompute the page
 * extents. A moved marker goes the other way: its place gives the position, so the extents are
 * left alone.
 */
#include "data/view/sheet_scrolling.h"

#include "data/data_slots.h"
#include "data/page_extents.h"
#include "data/view/sheet_canvas.h"
#include "data/view/sheet_geometry.h"
#include "diagrams/scrolling.h"
#include "shell/canvas_geometry.h"
#include "shell/shell.h"
#include "ui/views.h"

#include <algorithm>
#include <limits>

namespace tavrik {
namespace {

constexpr int pixelsPerPagedRow = 20;
constexpr int lastFirstColumn = maxSheetColumns - 2;
constexpr int lastFirstRow = 100'000'000; ///< Keeps the row's y within an int.

void scrollSheetToColumn(int firstColumn)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    curSheetSlot().firstColumn = std::clamp(firstColumn, 0, lastFirstColumn);
    setPageExtents(geometry);
}

/// How many fields lie wholly left of an x of the whole sheet.
int fieldsLeftOf(int x)
{
    // With field widths 50, 30 and 40, an x of 85 meets the edges 50, 80 and 120, so the result is
    // 2. An edge exactly at x still counts as left of it.
    int fields = 0;
    for (int edge = 0; fields < lastFirstColumn; ++fields) {
        edge += fieldWidth(fields);
        if (edge > x)
            break;
    }
    return fields;
}

void widenColumn(int field, int characters)
{
    using Width = std::uint8_t;
    DataSlot& sheet = curSheetSlot();
    if (field < 0 || field >= maxSheetColumns)
        return;
    // The sum is clamped as an int before it is narrowed to a byte: 250 + 10 gives 255 instead of
    // wrapping to 4, and 3 - 5 gives 1.
    const int width = std::clamp<int>(sheet.columnWidth[field] + characters, 1, std::numeric_limits<Width>::max());
    sheet.columnWidth[field] = static_cast<Width>(width);
    if (field == 0)
        sheet.numberColumnWidth = width;
}

} // namespace

void scrollSheetToRow(int firstRow)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    curSheetSlot().firstRow = std::clamp(firstRow, 0, lastFirstRow);
    setPageExtents(geometry);
}

void pageSheet(int pages)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // Whole rows only: a view 650 pixels high pages by 32 rows, and negative pages go up.
    scrollSheetToRow(curSheetSlot().firstRow + pages * (geometry.viewHeight / pixelsPerPagedRow));
}

void scrollSheetToMarker()
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // The marker rests one and a half rows down, and at the gutter's edge, while nothing is scrolled.
    const int x = scaled(geometry.thumbX - gutterChars * sheetCharWidth(), geometry.diagramRight, geometry.viewWidth);
    // Multiplying before halving keeps the half row: a pitch of 21 gives 31, where 3 / 2 on its
    // own would be 1.
    const int y = scaled(geometry.thumbY - sheetRowPitch() * 3 / 2, geometry.docHeight, geometry.viewHeight);
    DataSlot& sheet = curSheetSlot();
    // fieldsLeftOf stops at the last allowed column by itself, while the row still needs its
    // clamp.
    sheet.firstColumn = fieldsLeftOf(x);
    sheet.firstRow = std::clamp(y / sheetRowPitch(), 0, lastFirstRow);
}

void revealCell(int position, int column)
{
    DataSlot& sheet = curSheetSlot();
    const int firstDataPosition = 2; // the names row and field 0 never scroll
    if (position >= firstDataPosition) {
        // At least one row, or the lower bound of the clamp below would pass its upper one, which
        // std::clamp does not allow.
        const int shownRows = std::max(1, rowsThatFit(views().sheet->height()) - sheet.frozenRows - firstDataPosition);
        const int atTop = position - firstDataPosition;
        // With 10 shown rows and position 30, the first row may be 19 to 28: 0 becomes 19, 25
        // stays and 40 becomes 28.
        scrollSheetToRow(std::clamp(sheet.firstRow, atTop - shownRows + 1, atTop));
    }
    if (const int field = column - 1; field >= 1) {
        sheet.firstColumn = std::min(sheet.firstColumn, field - 1);
        // Moves on one field at a time and stops at field - 1, so a field wider than the view
        // cannot keep the loop running.
        while (sheet.firstColumn < field - 1 && columnOffset(field - sheet.firstColumn + 1) > views().sheet->width())
            ++sheet.firstColumn;
        scrollSheetToColumn(sheet.firstColumn);
    }
}

void turnWheelInSheet(int notches)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    DataSlot& sheet = curSheetSlot();
    const CellHit hit = hitTestCell();
    // With firstRow 40 and 3 frozen rows, the header is hit row 37, the band 38 to 40, the names
    // 41, and the data starts at 42.
    const int namesLine = sheet.firstRow + 1;
    if (hit.column == 0) {
        sheet.frozenRows = std::max(0, sheet.frozenRows + notches);
    } else if (hit.row == sheet.firstRow - sheet.frozenRows) {
        scrollSheetToColumn(sheet.firstColumn + notches);
    } else if (hit.row == namesLine) {
        widenColumn(hit.column - 1, notches);
        setPageExtents(geometry);
    } else if (hit.row > namesLine) {
        scrollSheetToRow(sheet.firstRow + notches);
    } else { // the frozen band counts its scrolled rows negative
        int& bandRow = dataSlots().docDataset().firstRow;
        // Starting from 0, two notches give -2, and five notches back stop at 0.
        bandRow = std::min(0, bandRow - notches);
    }
}

} // namespace tavrik
