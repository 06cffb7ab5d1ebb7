/*
 * Lays out and paints the palette strip, which lists a window of the group's members beginning at
 * firstListed. drawSideStrip must place the strip first, because the background, the members and
 * the hint all read the box and row count that placeStrip stores in the shared canvas geometry.
 * Listed members are then drawn one below the other. On request the same member drawing also fills
 * image tiles that are written to disk.
 */
#include "diagrams/view/side_strip.h"

#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "diagrams/palette.h"
#include "diagrams/view/glyphs.h"
#include "diagrams/view/snapshot.h"
#include "elements/element_rows.h"
#include "elements/xml_text.h"
#include "panels/view/element_label.h"
#include "panels/view/element_state.h"
#include "panels/view/floating_boxes.h"
#include "platform/paths.h"
#include "shell/flag_words.h"
#include "shell/shell.h"
#include "shell/state.h"

#include <fmt/printf.h>

#include <algorithm>

namespace tavrik {
namespace {

constexpr int memberPitch = 30;
constexpr int margin = 4;
constexpr int counterIndent = 10;
/// The height of the strip without members, and the room that stays free below it.
constexpr int emptyHeight = 46;
constexpr int roomBelow = 30;

std::string counter(std::string_view direction, int members)
{
    return fmt::sprintf("Scroll %s: %2d", direction, members);
}

void placeStrip()
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // As many rows as fit, but no more than there are members. A canvas 400 high gives 324 / 30 =
    // 10 rows, or 6 if the group has 6 members; a very low canvas gives a negative number, which
    // becomes 0.
    geometry.strip.rows = std::clamp((geometry.canvasRect.height() - emptyHeight - roomBelow) / memberPitch, 0,
                                     geometry.strip.group.count);
    scrollSideStrip(geometry.strip, 0);
    const int width =
        std::max(geometry.strip.group.widest + elemSpacing,
                 textWidth(FontSlot::Label, counter("Dn", geometry.strip.group.count)) + 2 * counterIndent);
    const Rect size{0, 0, width, geometry.strip.rows * memberPitch + emptyHeight};
    geometry.strip.box = size.moved(geometry.canvasRect.right - width - margin, margin);
}

void drawBackground(Painter& painter)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    const Rect& box = geometry.strip.box;
    // The face reaches slightly beyond the box above, below and to the right; the recorded box
    // stays smaller.
    drawElementState(painter, {box.left, box.top - 2, box.right + 1, box.bottom + 2}, {.shape = BoxShape::Face},
                     geometry.strip.group.first);
    painter.setFont(FontSlot::Label);
    painter.setTextColor(colorDim);
    painter.text(box.left + counterIndent, box.top + margin, counter("Up", geometry.strip.firstListed));
    // With 20 members, 10 rows and firstListed at 3, the strip shows 3 above and 7 below.
    painter.text(box.left + counterIndent, box.bottom - SideStrip::footerHeight,
                 counter("Dn", geometry.strip.group.count - geometry.strip.rows - geometry.strip.firstListed));
}

// Draws wholly within the given box and leaves the strip's position out of it, so that
// captureTiles can use it for an image of its own.
void drawMember(Painter& painter, int row, const Rect& box)
{
    Interaction& interaction = shell().interaction();
    const Element& member = elem(row);
    drawElementState(painter, box, {}, row);
    // The hatching marks the member picked for a pending insertion. It goes over the element's
    // state and under its text.
    if (interaction.state == UiState::InsertPending && row == interaction.palettePick) {
        painter.setPen(penGrey);
        painter.setBrush(brushHatch);
        painter.rectangle(box);
    }

    Point at{box.left + elemPad, box.top + textInset};
    // A member without icon room still has its text moved by iconRoom, to line up with the rest.
    // Jump and Succeed get their mark in that gap; for other types it stays blank.
    if (!hasIconRoom(member)) {
        const int y = box.top + connectorOffset();
        if (member.is(ElemType::Jump))
            drawJumpMark(painter, at.x, at.x + iconSize, y);
        else if (member.is(ElemType::Succeed))
            drawSucceedMark(painter, at.x, at.x + iconSize, y);
        at.x += iconRoom;
    }
    drawElementText(painter, row, sizeElementText(FontSlot::Label, paletteCaption(row), row), at);
}

// The rectangle lies at the origin: the strip moves it into place, while a tile uses it as it is.
Rect memberSize(int row)
{
    return {0, 0, elem(row).width + 2 * elemPad, boxHeight(0)};
}

void captureTiles()
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    for (int row = geometry.strip.group.first; row < geometry.strip.group.first + geometry.strip.group.count; ++row) {
        const Rect box = memberSize(row);
        // One pixel more each way, because the outline is drawn on the right and bottom edges
        // themselves.
        QImage tile(box.width() + 1, box.height() + 1, QImage::Format_RGB32);
        // A new QImage has undefined pixels, so it needs filling before anything is drawn.
        tile.fill(Qt::white);
        {
            // The inner block ends the painter before the image is written.
            Painter painter(tile);
            drawMember(painter, row, box);
        }
        const std::string& folder = geometry.strip.tileFolder.empty() ? privateFolder() : geometry.strip.tileFolder;
        // The number rises before it is used, so a count of 0 gives B00000001.bmp, and later
        // captures carry on from there. The first failed write ends the capture.
        if (!writeTileBmp(tile, joinPath(folder, fmt::sprintf("B%08d.bmp", ++geometry.strip.tilesWritten))))
            return;
    }
}

void drawMemberHint(Painter& painter, int row)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    std::string hint = plainText(getElemRef(row));
    if (hint.empty())
        return;
    // The hint ends elemSpacing to the left of the strip, so a longer text grows away from it.
    const int x = geometry.strip.box.left - textWidth(FontSlot::SmallItalic, hint) - elemSpacing;
    drawHintBox(painter, std::move(hint), {x, elem(row).bottom - elemGap - 1});
}

} // namespace

void drawSideStrip(Painter& painter)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    Interaction& interaction = shell().interaction();
    if (!geometry.strip.group) {
        // Without a group the former box is cleared, so it no longer catches the mouse.
        geometry.strip.box = {};
        return;
    }
    placeStrip();
    drawBackground(painter);
    for (int index = 0; index < geometry.strip.group.count; ++index) {
        const int row = geometry.strip.group.first + index;
        const int position = index - geometry.strip.firstListed;
        const Rect box =
            memberSize(row).moved(geometry.strip.box.left + elemGap,
                                  geometry.strip.box.top + SideStrip::headerHeight + position * memberPitch);
        // Recorded before the check below, so members scrolled out of the list do not keep an old
        // place inside it. Those above the window have negative positions.
        setPaintedRect(elem(row), box);
        if (position < 0 || position >= geometry.strip.rows)
            continue;
        drawMember(painter, row, box);
        if (row == interaction.hover.element && interaction.state != UiState::InsertPending)
            drawMemberHint(painter, row);
    }
    if (sys3Flags.has(Sys3::CaptureTiles)) {
        // Cleared before the capture, so one request leads to one attempt even if writing fails.
        sys3Flags.clear(Sys3::CaptureTiles);
        captureTiles();
    }
}

} // namespace tavrik
