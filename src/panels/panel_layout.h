#pragma once

#include "elements/element.h"

namespace tavrik {

constexpr int panelRowHeight = 24;
/// The top of the page is kept clear for the banner.
constexpr int panelPageTop = 32;

/// Where a view of the panel is scrolled to, and how far it can go.
struct PanelScroll {
    int x = 0, xMax = 0;
    int y = 0, yMax = 0;
};

/// Wraps and places the rows of the current panel for a view of that width, decides which of them show, sets the
/// scroll range and limits the scroll position to it, and gives each row its rectangle in the view.
void layoutPanel(int viewWidth, PanelScroll& scroll);

/// Whether the last layout put a row into the panel's body, or into the open inline group.
inline bool isShown(const Element& element, Behaviour place)
{
    return element.behaviourFlags.has(place) && !element.flags.has(ElemFlag::Hidden);
}

} // namespace tavrik
