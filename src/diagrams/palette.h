#pragma once

#include "shell/canvas_geometry.h"

#include <string>
#include <string_view>

/// The palette: named groups of element templates in display level 1, one of which the canvas lists in a strip.
namespace tavrik {

/// Finds the group whose name begins with `name`, in any case, measures its members and records it as the chosen one.
PanelGroup findPanelGroup(std::string_view name);

/// What the strip calls a member. Templates whose copies must start without a text go by the name of their type.
std::string paletteCaption(int row);

/// The listed member at a point; 0 for none.
int stripMemberAt(const SideStrip& strip, int x, int y);

/// Scrolls the strip by a number of members, as far as it goes.
void scrollSideStrip(SideStrip& strip, int members);

} // namespace tavrik
