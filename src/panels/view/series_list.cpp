/*
 * Lists two columns of the series sheet at the right edge of the view, with the names row fixed on
 * top. Drawing records in the SeriesList how many rows fit and which rectangle was covered; the
 * hit tests and paging work from those values, so they describe the last paint. A negative top
 * keeps the list hidden.
 */
#include "panels/view/series_list.h"

#include "data/cell_number.h"
#include "data/data_slots.h"
#include "data/sheet_metrics.h"
#include "data/sheet_rows.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "platform/text.h"
#include "ui/paint_set.h"
#include "ui/painter.h"

namespace tavrik {
namespace {

constexpr int listedColumns = 2;
constexpr int rightMargin = 5;
constexpr int bottomMargin = 40;
constexpr int cellInset = 4;
constexpr int textDrop = 2;
constexpr int rowsKeptOnPaging = 2;

/// Numbers line up on their point.
int pointShift(Painter& painter, const NumberFormat& number, int pointOffset)
{
    // With an offset of 4, "12.5" has its point after two characters, so it moves right by the
    // width of "0000" less that of "12". A number without a point is measured whole, and one wider
    // than the offset is not moved.
    if (!number.alignsOnPoint())
        return 0;
    const std::string_view whole =
        number.pointPosition > 0 ? firstCharacters(number.shown, number.pointPosition) : number.shown;
    return std::max(painter.textWidth(std::string(pointOffset, '0')) - painter.textWidth(whole), 0);
}

void drawSeriesRow(Painter& painter, const DataSlot& sheet, NodeId row, Point at)
{
    const std::string fields = rawAttrOf(row, "id");
    for (int column = 0; column < listedColumns; ++column) {
        const int width = sheet.columnWidth[column] * sheetCharWidth();
        // The extra pixel makes neighbours share a border: a column 50 wide covers 0 to 51, and
        // the next starts at 50.
        const Rect cell{at.x, at.y, at.x + width + 1, at.y + sheetRowPitch() + 1};
        const std::string value = fieldValue(rowField(fields, column));
        const NumberFormat number = numberFormatInfo(value);
        painter.rectangle(cell);
        painter.text(at.x + cellInset + pointShift(painter, number, sheet.pointOffset[column]), at.y + textDrop,
                     number.shown, cell.grown(-textDrop, 0));
        at.x += width;
    }
}

} // namespace

void drawSeriesList(Painter& painter, const Rect& view, SeriesList& list)
{
    // Cleared before the early returns, so a list that is not drawn leaves no old rectangle for
    // the hit tests.
    list.shown = {};
    list.rowsThatFit = (view.height() - sheetTop - bottomMargin) / sheetRowPitch();
    const DataSlot& sheet = dataSlots().at(dataSlots().series);
    if (list.top < 0 || !dataSlots().series || sheet.root == noNode)
        return;
    const std::span<const NodeId> rows = sheetRows(sheet.root);
    if (rows.empty())
        return;

    painter.setFont(FontSlot::Small);
    painter.setPen(penGrey);
    painter.setTextColor(colorBlack);
    const int width = (sheet.columnWidth[0] + sheet.columnWidth[1]) * sheetCharWidth();
    Point at{view.right - rightMargin - width, sheetTop + 2 * sheetRowPitch()};
    // The names row stays while the others scroll.
    const int firstDataRow = std::max(list.top, 1);
    for (int line = 0; line < list.rowsThatFit; ++line, at.y += sheetRowPitch()) {
        // With top at 5, the lines show rows 0, 5, 6 and so on. A top of 0 acts like 1, since row
        // 0 is already on the first line.
        const std::size_t index = line == 0 ? 0 : firstDataRow + line - 1;
        if (index >= rows.size())
            break;
        painter.setBrush(line == 0 ? brushLight : brushWhite);
        drawSeriesRow(painter, sheet, rows[index], at);
    }
    list.shown = {at.x, 0, view.right, at.y};
}

bool seriesListHolds(Point point, const SeriesList& list)
{
    return list.shown.contains(point);
}

bool wheelStepsSeries(Point point, const SeriesList& list)
{
    // With one frozen row, the area tested lies two row heights lower than the list's rectangle.
    return list.shown.moved(0, (curSheetSlot().frozenRows + 1) * sheetRowPitch()).contains(point);
}

void pageSeriesList(SeriesList& list, int direction)
{
    // With 20 rows fitting, a page moves 18; as one line holds the names, one data row stays in
    // sight. The step is at least 1, and the top stops at 0.
    list.top = std::max(list.top + direction * std::max(list.rowsThatFit - rowsKeptOnPaging, 1), 0);
}

} // namespace tavrik
