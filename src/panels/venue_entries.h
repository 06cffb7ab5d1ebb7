#pragma once

#include "elements/types.h"

#include <array>
#include <string_view>

namespace tavrik {

/// Named panels and venue menu items share one running entry number, from 1 up to this limit.
constexpr int venueEntryLimit = 1000;
/// The command of the venue menu item of entry n is this plus n.
constexpr int firstVenueItemCommand = 8000;

inline int venueEntryCount = 1;
/// Definition node of each venue menu item, by entry number.
inline std::array<NodeId, venueEntryLimit> dynCmdElems{};
/// Definition node of each named panel, by entry number.
inline std::array<NodeId, venueEntryLimit> fixedCmdElems{};
/// Root of the venue document of each entry.
inline std::array<NodeId, venueEntryLimit> entryRoots{};

/// The next entry number; 0, with a message, when all are in use.
int takeVenueEntry();

/// The entry number held by the variable `name` (a menu caption, ".About", "Gate"...); 0 when there is none.
int venueEntryOf(std::string_view name);

/// The definition of the named panel ".About", ".Element", "Gate"...; 0 when no system venue has it.
NodeId namedPanelNode(std::string_view name);

} // namespace tavrik
