/*
 * Finds what lies under a point of the current panel. It relies on the rectangles and flags that
 * layoutPanel left in the rows, so a layout has to come first. panelHitAt asks hitAmong for the
 * floating inline group and then for the body, and zoneAt divides a single row into icon, text and
 * strip buttons. The toolbar functions work on palette rows instead, which an Operator selects by
 * a number in its behaviour flags.
 */
#include "panels/panel_hits.h"

#include "elements/element_rows.h"
#include "panels/panel_layout.h"
#include "panels/panel_rows.h"
#include "panels/panel_state.h"
#include "panels/panel_table.h"
#include "panels/venue_expansion.h"
#include "shell/canvas_geometry.h"

namespace tavrik {
namespace {

constexpr int stripGap = 10;
constexpr int toolbarNumberShift = 28;

std::optional<HitZone> zoneAt(int row, Point point)
{
    const Rect box = paintedRect(elem(row));
    const bool inFirstLine = point.y >= box.top && point.y < box.top + panelRowHeight;
    if (touches(box, point.x, point.y)) {
        // A Group has no icon zone. In other rows the icon's column counts only beside the first
        // line of text.
        if (point.x >= box.left + iconZoneWidth || elem(row).is(ElemType::Group))
            return HitZone::Text;
        return inFirstLine ? std::optional(HitZone::TitleIcon) : std::nullopt;
    }
    // With the box ending at 200, slot 0 starts at 210, and x = 240 gives offset 29 and slot 1.
    // The offset is tested for being negative before the division, because -5 / 26 is 0 and would
    // pass for the first button.
    const int offset = point.x - stripSlotLeft(row, 0) - 1;
    if (!inFirstLine || offset < 0 || offset / stripSlotWidth >= std::ssize(stripButtons(row)))
        return std::nullopt;
    return static_cast<HitZone>(static_cast<int>(HitZone::FirstStripButton) + offset / stripSlotWidth);
}

PanelHit hitAmong(Behaviour place, Point point)
{
    PanelHit hit;
    for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row) {
        const Element& element = elem(row);
        if (!isShown(element, place))
            continue;
        if (element.is(ElemType::Frame)) {
            if (touches(paintedRect(element), point.x, point.y))
                hit.frame = row;
        } else if (const auto zone = zoneAt(row, point)) {
            // A frame's row stands before its members, so hit.frame is already set when one of
            // them is hit.
            return {row, *zone, hit.frame};
        }
    }
    return hit;
}

} // namespace

std::vector<Behaviour> stripButtons(int row)
{
    using enum Behaviour;
    const Element& element = elem(row);
    const bool onlyLinks = element.is(ElemType::Operator) && element.behaviourFlags.has(InInlineGroup);
    std::vector<Behaviour> buttons;
    // The order of this list is the order of the slots, which zoneAt and stripButtonIn both count
    // by. An Operator in the inline group keeps at most its links button.
    for (const Behaviour button : {ListButton, FlipButton, PlotButton, ExampleButton, LinksButton})
        if (element.behaviourFlags.has(button) && !element.is(ElemType::Group) && (button == LinksButton || !onlyLinks))
            buttons.push_back(button);
    return buttons;
}

int stripSlotLeft(int row, int slot)
{
    return elem(row).right + stripGap + slot * stripSlotWidth;
}

std::optional<Behaviour> stripButtonIn(int row, HitZone zone)
{
    const std::vector<Behaviour> buttons = stripButtons(row);
    const int slot = stripSlotOf(zone);
    return slot >= 0 && slot < std::ssize(buttons) ? std::optional(buttons[slot]) : std::nullopt;
}

PanelHit panelHitAt(Point point)
{
    if (point.y < panelBannerHeight)
        return {};
    // An open frame covers the body: a point on its empty part returns the frame with row 0 and is
    // not passed on to the rows beneath.
    const PanelHit floating = hitAmong(Behaviour::InInlineGroup, point);
    return floating.row != 0 || floating.frame != 0 ? floating : hitAmong(Behaviour::InBody, point);
}

int toolbarOf(int row)
{
    const Element& element = elem(row);
    // A row that the layout left off the page has an empty rectangle and so gets no toolbar.
    if (!currentPanel().holds(row) || !element.is(ElemType::Operator) || element.cpText == 0 ||
        paintedRect(element).empty() || element.behaviourFlags.has({Behaviour::NoToolbar, Behaviour::HidesProgram}))
        return 0;
    // The number sits in the flags from bit 28 up: 0x20000000 gives 2, the third toolbar
    // collected. A number beyond the list gives 0.
    const std::size_t number = element.behaviourFlags.raw() >> toolbarNumberShift;
    return number < operatorToolbars.size() ? operatorToolbars[number] : 0;
}

int toolbarEnd(int toolbar)
{
    return subtreeEnd(toolbar, levelEnd[paletteLevel]);
}

void placeToolbar(int toolbar, Point origin)
{
    for (int row = toolbar, end = toolbarEnd(toolbar); row < end; ++row) {
        elem(row).x = origin.x;
        elem(row).y = origin.y;
        elem(row).routeFlags.set(RouteFlag::GroupBox);
    }
}

int toolbarButtonAt(Point point, int selected)
{
    const int toolbar = toolbarOf(selected);
    if (toolbar == 0 || point.y < panelBannerHeight)
        return 0;
    // Goes backwards, so the later of two overlapping buttons is found. The loop ends before the
    // toolbar's own first row, which is no button.
    for (int row = toolbarEnd(toolbar) - 1; row > toolbar; --row)
        if (touches(paintedRect(elem(row)), point.x, point.y))
            return row;
    return 0;
}

} // namespace tavrik
