#pragma once

#include <string_view>

class QMenuBar;

namespace tavrik {

/// The menu bar that receives the venue menus, before its HELP menu. The frame sets it.
void setVenueMenuBar(QMenuBar* bar);

/// Removes the menus of all venues.
void removeVenueMenus();

/// Adds the groups and panels of the loaded venue "FOLDER/Venues/NAME.xml" as menus.
/// False when it is not loaded.
bool buildVenueMenus(std::string_view name, std::string_view folder);

/// Gives each checked venue its menus again.
void rebuildVenueMenus();
/// The same when a tree has been edited since, so that no menu item stands for a node that has left its venue.
void followVenueEdits();
/// Toggles item `index` of `venueFiles`, loads the venue when that checks it, and rebuilds the venue menus.
void onVenueMenu(int index);

} // namespace tavrik
