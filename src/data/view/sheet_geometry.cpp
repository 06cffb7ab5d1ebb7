#include "data/view/sheet_geometry.h"

#include "data/cell_number.h"
#include "data/data_slots.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/shell.h"

#include <algorithm>

namespace tavrik {

int rowsThatFit(int canvasHeight)
{
    return std::max(0, (canvasHeight - sheetTop) / sheetRowPitch());
}

SheetLayout layoutSheet(QSize canvas)
{
    constexpr int defaultNumberColumnWidth = 8;
    DataSlot& sheet = curSheetSlot();
    reloadColumnDigits();

    const bool marked = sheet.anyColumnMarked();
    shell().frameState().canvasFlags.set(CanvasFlag::SheetHasData, marked);
    Flags<SheetFlag>& flags = dataSlots()[curSheet()].sheetFlags;
    flags.set(SheetFlag::FillWholeRows, flags.has(SheetFlag::RowsSelected) && !marked);

    sheet.frozenRows = std::min(sheet.frozenRows, rowsThatFit(canvas.height()));
    if (sheet.numberColumnWidth == 0)
        sheet.numberColumnWidth = defaultNumberColumnWidth;
    if (!canvasView().has(CanvasFlag::SeriesSheet))
        sheet.columnWidth[0] = static_cast<std::uint8_t>(sheet.numberColumnWidth);

    SheetLayout layout{.columnX = {columnOffset(0), columnOffset(1)}};
    std::vector<int>& columnX = layout.columnX;
    for (int field = fieldAtPosition(1); columnX.back() < canvas.width() && field < maxSheetColumns; ++field)
        columnX.push_back(columnX.back() + fieldWidth(field));
    return layout;
}

CellHit hitTestCell(QPoint point, HitColumns columns)
{
    const DataSlot& sheet = curSheetSlot();
    const int limit = columns == HitColumns::All ? maxSheetColumns : sheet.columnCount;
    int column = 0;
    for (int right = columnOffset(0); column <= limit && point.x() >= right; ++column)
        right += fieldWidth(fieldAtPosition(column));

    constexpr int textTop = 2;
    const int screenRow = (point.y() - sheetTop - textTop) / sheetRowPitch();
    return {.column = column <= 1 || column > limit ? column : column + sheet.firstColumn,
            .row = screenRow + sheet.firstRow - sheet.frozenRows};
}

CellHit hitTestCell(HitColumns columns)
{
    Interaction& interaction = shell().interaction();
    return hitTestCell(QPoint(interaction.mouse.x, interaction.mouse.y), columns);
}

} // namespace tavrik
