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

} // namespace tavrik
