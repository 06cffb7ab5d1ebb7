/*
 * Turns fields and shown positions of the current sheet into pixels, from the small font's
 * character size and the column widths that the slot keeps in characters. `columnOffset` adds up
 * widths by shown position, so it follows the sideways scroll.
 */
#include "data/sheet_metrics.h"

#include "data/data_slots.h"
#include "shell/fonts.h"

namespace tavrik {

int sheetCharWidth()
{
    return slotMetrics(FontSlot::Small).charWidth;
}

int sheetRowPitch()
{
    constexpr int rowPadding = 4;
    return slotMetrics(FontSlot::Small).charHeight + rowPadding;
}

int fieldAtPosition(int position)
{
    return position == 0 ? 0 : curSheetSlot().firstColumn + position;
}

int fieldWidth(int field)
{
    return field >= 0 && field < maxSheetColumns ? curSheetSlot().columnWidth[field] * sheetCharWidth() : 0;
}

int columnOffset(int position)
{
    int x = gutterChars * sheetCharWidth();
    for (int before = 0; before < position; ++before)
        x += fieldWidth(fieldAtPosition(before));
    return x;
}

std::string columnLabel(int field)
{
    constexpr int letters = 26;
    std::string label;
    // These digits have no zero, hence both subtractions: field 27 starts with 28, gives 'B', then
    // 1, gives 'A', so "AB".
    for (int rest = field + 1; rest > 0; rest = (rest - 1) / letters)
        label.insert(label.begin(), static_cast<char>('A' + (rest - 1) % letters));
    return label;
}

} // namespace tavrik
