#pragma once

#include "elements/types.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// Named panels and venue menu items share one running entry number, from 1 up to this limit.
constexpr int venueEntryLimit = 1000;
/// The command of the venue menu item of entry n is this plus n.
constexpr int firstVenueItemCommand = 8000;

/// What one entry number stands for.
struct VenueEntry {
    NodeId menuItem = 0;   ///< definition node of a venue menu item
    NodeId namedPanel = 0; ///< definition node of a named panel
    NodeId root = 0;       ///< root of the venue document that holds it
};

/// The entries of the run, by entry number; entry 0 stands for none. The loaded venues fill it, and the VENUE menu,
/// the named panels and the panels opened from them refer to their entries by number.
struct VenueEntryTable {
    int count = 1; ///< the next entry number
    std::array<VenueEntry, venueEntryLimit> entries{};
    /// The variables that name the menu items' entries, set as the venue menus are built and emptied when their
    /// panels are forgotten.
    std::vector<std::string> captionVariables;
    /// The captions too long to name a variable, each of which was refused once: the menus, built again after every
    /// edit, do not say so again.
    std::set<std::string, std::less<>> longCaptions;
};
inline VenueEntryTable venueEntries;

/// The next entry number; 0, with a message, when all are in use.
int takeVenueEntry();

/// The entry number held by the variable `name` (a menu caption, ".About", "Gate"...); 0 when there is none.
int venueEntryOf(std::string_view name);

/// The definition of the named panel ".About", ".Element", "Gate"...; 0 when no system venue has it.
NodeId namedPanelNode(std::string_view name);

} // namespace tavrik
