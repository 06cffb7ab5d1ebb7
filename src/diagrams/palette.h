#pragma once

#include "shell/geometry.h"

#include <string>
#include <string_view>

/// The palette: named groups of element templates in display level 1, one of which the canvas lists in a strip.
namespace tavrik {

struct PanelGroup {
    int first = 0; ///< The row of the first member; 0 when there is no such group.
    int count = 0;
    int widest = 0; ///< The width of the widest member.

    explicit operator bool() const { return first != 0; }
};

/// Finds the group whose name begins with `name`, in any case, measures its members and records it as the chosen one.
PanelGroup findPanelGroup(std::string_view name);

/// Records the entry of the group-name list that equals `name` as the chosen one.
void pickFontByName(std::string_view name);

/// The position of the chosen group in the group-name list.
int chosenPanelGroup();

/// What the strip calls a member. Templates whose copies must start without a text go by the name of their type.
std::string paletteCaption(int row);

/// The strip as it was last painted, and the group that it lists.
struct SideStrip {
    static constexpr int headerHeight = 24;
    static constexpr int footerHeight = 20;

    Rect box;
    int firstListed = 0; ///< How many members are scrolled off its top.
    int rows = 13;       ///< How many members it has room for.
    /// Where "Capture Element Images As..." has the strip write its members as tiles; empty for the private folder.
    std::string tileFolder;
    int tilesWritten = 0; ///< The number in the name of the tile written last.
    PanelGroup group;
};

/// The listed member at a point; 0 for none.
int stripMemberAt(const SideStrip& strip, int x, int y);

/// Scrolls the strip by a number of members, as far as it goes.
void scrollSideStrip(SideStrip& strip, int members);

} // namespace tavrik
