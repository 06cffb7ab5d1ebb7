/*
 * Finds a group of templates in the palette level, measures it for the side strip, and answers
 * where the strip is hit and how far it scrolls. A PanelGroup stores only a range of rows, so it
 * has to be looked up again when the rows of that level change.
 */
#include "diagrams/palette.h"

#include "elements/element_rows.h"
#include "panels/element_text.h"
#include "panels/venue_expansion.h"
#include "platform/text.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/shell.h"

#include <algorithm>

namespace tavrik {
namespace {

PanelGroup measureGroup(int entry)
{
    // The members are the rows after the entry that lie deeper than it. As first is set before
    // they are counted, a group without members still counts as found.
    PanelGroup group{.first = entry + 1};
    for (int row = group.first; row < levelEnd[paletteLevel] && elem(row).level > elem(entry).level; ++row) {
        Element& member = elem(row);
        member.width = sizeElementText(FontSlot::Label, paletteCaption(row), row).width;
        if (!hasIconRoom(member))
            member.width += iconRoom;
        group.widest = std::max(group.widest, member.width);
        ++group.count;
    }
    return group;
}

} // namespace

PanelGroup findPanelGroup(std::string_view name)
{
    // Counts group entries and not rows, so the setting holds 0 for the first group. It stays
    // unchanged when no name matches.
    int position = 0;
    for (int row = levelFirst[paletteLevel]; row < levelEnd[paletteLevel]; ++row) {
        if (!elem(row).is(ElemType::PanelGroup))
            continue;
        if (startsWithNoCase(elemTitle(row), name)) {
            settings().sys4Flags.set(Sys4Word::paletteGroup, position);
            return measureGroup(row);
        }
        ++position;
    }
    return {};
}

std::string paletteCaption(int row)
{
    if (std::string title = elemTitle(row); !title.empty())
        return title;
    switch (elem(row).kind()) {
    case ElemType::Succeed:
        return "else";
    case ElemType::Jump:
        return "repeat";
    case ElemType::Arc:
        return "arc";
    case ElemType::Place:
        return "place";
    case ElemType::Transition:
        return "transition";
    default:
        return {};
    }
}

int stripMemberAt(const SideStrip& strip, int x, int y)
{
    // The edges, header and footer do not count as hits. For a box from 100 to 400, y must lie
    // between 125 and 379.
    const Rect& box = strip.box;
    if (!canvasView().has(CanvasFlag::SideStrip) || x <= box.left || x >= box.right ||
        y <= box.top + SideStrip::headerHeight || y >= box.bottom - SideStrip::footerHeight)
        return 0;
    for (int row = strip.group.first; row < strip.group.first + strip.group.count; ++row) {
        if (touches(paintedRect(elem(row)), x, y))
            return row;
    }
    return 0;
}

void scrollSideStrip(SideStrip& strip, int members)
{
    // With 20 members and room for 13, the offset stays between 0 and 7; a group that fits
    // entirely stays at 0.
    strip.firstListed = std::clamp(strip.firstListed + members, 0, std::max(strip.group.count - strip.rows, 0));
}

} // namespace tavrik
