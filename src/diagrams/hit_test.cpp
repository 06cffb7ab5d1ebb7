/*
 * Finds what lies under a point by trying the layers of the canvas in a fixed order, where the
 * first match wins: viewport marker, buttons, members of open panels, palette strip, then the
 * parts and boxes of the current level's elements. The element tests use painted rectangles, so
 * they follow what the last paint put on screen. Besides the returned kind and row, `hitTest`
 * leaves the part of the element that was hit in `hitZone`, which it resets at the start of a
 * call.
 */
#include "diagrams/hit_test.h"

#include "diagrams/frame_items.h"
#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "diagrams/page_extents.h"
#include "diagrams/palette.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "panels/venue_expansion.h"
#include "shell/flag_words.h"
#include "shell/shell.h"

#include <algorithm>
#include <cstdlib>

namespace tavrik {
namespace {

bool rowTouches(int row, int x, int y)
{
    return touches(paintedRect(elem(row)), x, y);
}

/// Of the rows on show, the one drawn last that passes a test; 0 for none.
template <typename Test>
int topmostShown(Test test)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // Later rows are drawn over earlier ones, so the search runs backwards. It is held to the
    // current level and stops at row 1, as 0 stands for no hit.
    for (int row = std::min(geometry.shownEnd, levelEnd[curLevel]) - 1; row >= std::max(geometry.firstShown, 1);
         --row) {
        if (geometry.takesRow(elem(row)) && test(row))
            return row;
    }
    return 0;
}

int buttonAt(const Interaction& interaction, int x, int y)
{
    using namespace fixedRow;
    for (const int row : {wireLeft, wireRight}) {
        if (interaction.state == UiState::Wiring && rowTouches(row, x, y))
            return row;
    }
    for (const int row : {scrollTop, scrollUp, scrollDown, scrollEnd}) {
        if (interaction.stripButtons.shown && rowTouches(row, x, y))
            return row;
    }
    return 0;
}

int resizeHandleAt(int x, int y)
{
    return topmostShown([=](int row) {
        const Element& element = elem(row);
        return isFrameOrItem(element) && itemKind(element) != ItemKind::TextBlock &&
               touches(resizeHandleRect(element), x, y);
    });
}

int foldBoxAt(int x, int y)
{
    return topmostShown([=](int row) {
        const Element& element = elem(row);
        return row != shell().interaction().hover.element &&
               (element.flags.has(ElemFlag::Folded) || !element.routeFlags.has(RouteFlag::Leaf)) &&
               touches(foldBoxRect(element), x, y);
    });
}

HitCode hitOnBox(Interaction& interaction, HitKind kind, int row, int x)
{
    if (x >= elem(row).left && x < elem(row).left + iconZoneWidth)
        interaction.hitZone = HitZone::TitleIcon;
    return {kind, row};
}

/// The hovered element takes the whole height of its box, from one side of the canvas to the other.
HitCode hitOnElements(Interaction& interaction, int x, int y)
{
    const Element& hovered = elem(interaction.hover.element);
    if (interaction.hover.element >= levelFirst[curLevel] && interaction.hover.element < levelEnd[curLevel] &&
        y >= hovered.top && y <= hovered.bottom) {
        if (x < hovered.right)
            return hitOnBox(interaction, HitKind::Element, interaction.hover.element, x);
        // With a right edge of 200, x = 199 is the box, x from 200 to 200 + `wireHandleWidth` the
        // wire handle, and anything beyond still the element, with the zone left at Text.
        if (x <= hovered.right + wireHandleWidth && interaction.state != UiState::Wiring)
            interaction.hitZone = HitZone::WireHandle;
        return {HitKind::Element, interaction.hover.element};
    }
    const int row = topmostShown([=](int shown) { return rowTouches(shown, x, y); });
    return row != 0 ? hitOnBox(interaction, HitKind::Element, row, x) : HitCode{};
}

} // namespace

std::vector<int> openFrames()
{
    std::vector<int> frames;
    const int count = static_cast<int>(openPanelList.size());
    // Entry 0 is the head of the chain and yields no frame: with links 0, 2, 1, 0 the frames of
    // entries 2 and 1 are returned. The size limit ends the walk even if the links form a loop.
    int entry = count > 0 ? openPanelList.front().next : 0;
    for (; entry > 0 && entry < count && std::ssize(frames) < count; entry = openPanelList[entry].next)
        frames.push_back(openPanelList[entry].frameElem);
    return frames;
}

int groupMemberAt(int x, int y)
{
    int found = 0;
    for (const int frame : openFrames()) {
        int topmost = 0;
        bool covered = false;
        for (int row = frame, end = ruleEnd(frame); row < end; ++row) {
            if (rowTouches(row, x, y)) {
                topmost = row;
                covered |= isGroupBox(elem(row));
            }
        }
        // A panel with no group box at the point keeps the earlier result; one that covers it
        // replaces it, as later frames lie in front. If row 10, a group box, and row 12 are hit,
        // the answer is 12.
        found = covered ? topmost : found;
    }
    return found;
}

HitCode hitTest(Interaction& interaction, int x, int y)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    interaction.hitZone = HitZone::Text;
    // A drag keeps the marker hit even when the mouse has left its rectangle.
    if (interaction.thumb.active ||
        (std::abs(x - geometry.thumbX) < geometry.thumbHalfW && std::abs(y - geometry.thumbY) < geometry.thumbHalfH))
        return {HitKind::ViewportMarker};
    if (const int row = buttonAt(interaction, x, y))
        return {HitKind::Button, row};
    if (const int row = interaction.anchor == 0 ? groupMemberAt(x, y) : 0)
        return {HitKind::GroupMember, row};
    if (const int row = stripMemberAt(geometry.strip, x, y))
        return hitOnBox(interaction, HitKind::PaletteEntry, row, x);
    if (canvasView().has(CanvasFlag::SheetMode))
        return {};
    if (const int row = geometry.panelsAsRules ? 0 : resizeHandleAt(x, y))
        return {HitKind::ResizeHandle, row};
    // Once a drop relation other than Replace is set, its target is returned wherever the mouse
    // is, provided nothing above was hit.
    if (interaction.drop.relation != DropRelation::None && interaction.drop.relation != DropRelation::Replace)
        return {HitKind::Element, interaction.drop.target};
    if (const int row = foldBoxAt(x, y))
        return {HitKind::FoldBox, row};
    if (interaction.edit.row == fixedRow::editBox && rowTouches(fixedRow::editBox, x, y))
        return {HitKind::Element, fixedRow::editBox};
    return hitOnElements(interaction, x, y);
}

} // namespace tavrik
