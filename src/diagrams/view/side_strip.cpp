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
    sideStrip.rows =
        std::clamp((geometry.canvasRect.height() - emptyHeight - roomBelow) / memberPitch, 0, stripGroup.count);
    scrollSideStrip(0);
    const int width = std::max(stripGroup.widest + elemSpacing,
                               textWidth(FontSlot::Label, counter("Dn", stripGroup.count)) + 2 * counterIndent);
    const Rect size{0, 0, width, sideStrip.rows * memberPitch + emptyHeight};
    sideStrip.box = size.moved(geometry.canvasRect.right - width - margin, margin);
}

void drawBackground(Painter& painter)
{
    const Rect& box = sideStrip.box;
    drawElementState(painter, {box.left, box.top - 2, box.right + 1, box.bottom + 2}, {.shape = BoxShape::Face},
                     stripGroup.first);
    painter.setFont(FontSlot::Label);
    painter.setTextColor(colorDim);
    painter.text(box.left + counterIndent, box.top + margin, counter("Up", sideStrip.firstListed));
    painter.text(box.left + counterIndent, box.bottom - SideStrip::footerHeight,
                 counter("Dn", stripGroup.count - sideStrip.rows - sideStrip.firstListed));
}

void drawMember(Painter& painter, int row, const Rect& box)
{
    Interaction& interaction = shell().interaction();
    const Element& member = elem(row);
    drawElementState(painter, box, {}, row);
    if (interaction.state == UiState::InsertPending && row == interaction.palettePick) {
        painter.setPen(penGrey);
        painter.setBrush(brushHatch);
        painter.rectangle(box);
    }

    Point at{box.left + elemPad, box.top + textInset};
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

Rect memberSize(int row)
{
    return {0, 0, elem(row).width + 2 * elemPad, boxHeight(0)};
}

void captureTiles()
{
    static int tileNumber = 0;
    for (int row = stripGroup.first; row < stripGroup.first + stripGroup.count; ++row) {
        const Rect box = memberSize(row);
        QImage tile(box.width() + 1, box.height() + 1, QImage::Format_RGB32);
        tile.fill(Qt::white);
        {
            Painter painter(tile);
            drawMember(painter, row, box);
        }
        const std::string& folder = sideStrip.tileFolder.empty() ? privateFolder() : sideStrip.tileFolder;
        if (!writeTileBmp(tile, joinPath(folder, fmt::sprintf("B%08d.bmp", ++tileNumber))))
            return;
    }
}

void drawMemberHint(Painter& painter, int row)
{
    std::string hint = plainText(getElemRef(row));
    if (hint.empty())
        return;
    const int x = sideStrip.box.left - textWidth(FontSlot::SmallItalic, hint) - elemSpacing;
    drawHintBox(painter, std::move(hint), {x, elem(row).bottom - elemGap - 1});
}

} // namespace

void drawSideStrip(Painter& painter)
{
    Interaction& interaction = shell().interaction();
    if (!stripGroup) {
        sideStrip.box = {};
        return;
    }
    placeStrip();
    drawBackground(painter);
    for (int index = 0; index < stripGroup.count; ++index) {
        const int row = stripGroup.first + index;
        const int position = index - sideStrip.firstListed;
        const Rect box = memberSize(row).moved(sideStrip.box.left + elemGap,
                                               sideStrip.box.top + SideStrip::headerHeight + position * memberPitch);
        setPaintedRect(elem(row), box);
        if (position < 0 || position >= sideStrip.rows)
            continue;
        drawMember(painter, row, box);
        if (row == hoverElement && interaction.state != UiState::InsertPending)
            drawMemberHint(painter, row);
    }
    if (sys3Flags.has(Sys3::CaptureTiles)) {
        sys3Flags.clear(Sys3::CaptureTiles);
        captureTiles();
    }
}

} // namespace tavrik
