#pragma once

#include "elements/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// A menu, an item or, without a caption, a separator.
struct VenueMenuEntry {
    std::string caption{};
    bool isMenu = false;
    int entry = 0; ///< The venue entry of an item that opens a panel.
    std::vector<VenueMenuEntry> items{};
};

/// The menus of a loaded venue. Each panel is entered in `venueEntries`, in the menu paths and in the variable named
/// like its caption. A panel keeps its entry number across rebuilds, so open panels go on naming the right path.
std::vector<VenueMenuEntry> registerVenuePanels(std::string_view venueName, NodeId root);

/// Forgets the definitions of all menu items, whose venues may be unloaded.
void forgetVenuePanels();

/// The menu caption for a panel whose id may be a whole description.
std::string panelCaption(std::string_view id);

} // namespace tavrik
