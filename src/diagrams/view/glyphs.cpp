/*
 * Draws the small marks of connector lines: end glyphs pixel by pixel from letter patterns, arrow
 * icons centred on a stretch of line, and gaps where a line crosses the bar of a library slot.
 * Positions come in as view coordinates, and only the link marks convert them, to compare them
 * with element rows.
 */
#include "diagrams/view/glyphs.h"

#include "elements/fixed_rows.h"
#include "panels/lib_slots.h"
#include "panels/view/element_pictures.h"
#include "panels/view/element_state.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <array>

namespace tavrik {
namespace {

/// Seven rows of pixels around the line: D dark, L light, W white and C the glyph's own colour.
struct PixelGlyph {
    // Offset of the first column from the centre: the five columns of a ball starting at -2 cover
    // -2 to 2. Spaces and missing letters leave the background untouched, so rows may differ in
    // length.
    int left;
    Color color;
    std::array<std::string_view, 7> rows;
};

constexpr decltype(PixelGlyph::rows) ball = {"", " CCD", "CWWCD", "CWCCD", "CCCCD", " CCD", ""};
constexpr decltype(PixelGlyph::rows) capsule = {" DDDDD",  "DLWWWLD", "DWWWWWD", "DWWWWWD",
                                                "DWWWWWD", "DLWWWLD", " DDDDD"};

/// In the order of EndGlyph.
constexpr PixelGlyph glyphs[] = {
    {-2, 0x008000, ball},
    {-2, 0xFF8080, ball},
    {-2, 0x0000C0, ball},
    {-6, colorBlack, {"    LD", "  LDDD", "LDDDDD", "", "LDDDDD", "  LDDD", "    LD"}},
    {-1, colorBlack, {"DL", "DDDL", "DDDDDL", "", "DDDDDL", "DDDL", "DL"}},
    {-6, colorBlack, capsule},
    {-2, colorBlack, capsule},
};

Color inkOf(char letter, Color own)
{
    constexpr Color dark = 0x202020;
    constexpr Color light = 0xC0C0C0;
    switch (letter) {
    case 'D':
        return dark;
    case 'L':
        return light;
    case 'W':
        return colorWhite;
    default:
        return own;
    }
}

void drawIconOnLine(Painter& painter, int iconRow, int left, int right, int y)
{
    painter.setPen(penBlack);
    painter.line(left, y, right, y);
    drawIconPixels(painter, elem(iconRow).icon, {(left + right - iconSize) / 2, y - iconSize / 2});
}

} // namespace

void drawEndGlyph(Painter& painter, Point centre, EndGlyph glyph)
{
    const PixelGlyph& shape = glyphs[static_cast<int>(glyph)];
    // Seven rows give an offset of 3, which puts the fourth row on the line itself. That row is
    // empty in the arrows, so the line shows through.
    int y = centre.y - static_cast<int>(shape.rows.size()) / 2;
    for (const std::string_view row : shape.rows) {
        for (int x = centre.x + shape.left; const char letter : row) {
            if (letter != ' ')
                painter.pixel(x, y, inkOf(letter, shape.color));
            ++x;
        }
        ++y;
    }
}

void drawSucceedMark(Painter& painter, int left, int right, int y)
{
    drawIconOnLine(painter, fixedRow::succeedIcon, left, right, y);
}

void drawJumpMark(Painter& painter, int left, int right, int y)
{
    drawIconOnLine(painter, fixedRow::jumpIcon, left, right, y);
}

void drawLinkMarks(Painter& painter, int left, int right, int y)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    constexpr int gapRadius = 4;
    if (!settings().sys1Flags.has(Sys1::LinkMarks))
        return;
    // The dots need a pen without an outline, and the caller's pen is put back at the end.
    const Pen pen = painter.pen();
    painter.setPen(penNull);
    for (int slot = 1; slot < libSlotCount; ++slot) {
        const LibSlot& bar = libSlots[slot];
        // Bars are stored in document coordinates, hence the view origin here and in the vertical
        // test. With left at 100 a bar counts from x 103 up to, but not including, right. The line
        // must also lie strictly between the connector of the bar's first element and the top of
        // its last, so no gap opens at the ends.
        const int x = bar.barX - geometry.viewOrgX;
        if (x >= left + gapRadius - 1 && x < right && y + geometry.viewOrgY > elem(bar.first).y + connectorOffset() &&
            y + geometry.viewOrgY < elem(bar.last).y)
            drawDot(painter, {x, y + 1}, gapRadius);
    }
    painter.setPen(pen);
}

} // namespace tavrik
