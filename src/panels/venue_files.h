/// The venue files of the install folder and the data root.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// System venues are those whose file name begins with "~".
enum class VenueSet { User, System, All };

/// Paths of `folder`/Venues/*.xml, sorted by name.
std::vector<std::string> listVenueFiles(const std::string& folder, VenueSet which);
/// Reads a venue as a document named by its path, replacing an earlier copy.
bool loadVenueFile(const std::string& path);
void unloadVenueFile(const std::string& path);
void loadVenueFolder(const std::string& folder, VenueSet which);

/// Registers the named panels (".About", ...) of the loaded venue `folder`/Venues/`name`.xml.
/// Returns the next venue entry number.
int loadVenueList(const std::string& folder, std::string_view name);

/// One item of the VENUE menu. Item i has the command `Cmd::FirstVenue` + i.
struct VenueMenuItem {
    std::string path;
    std::string name; ///< The item's text: the file name up to its first ".".
    bool checked = false;
    bool afterSeparator = false;
};

/// The VENUE menu shows exactly this list.
inline std::vector<VenueMenuItem> venueFiles;

/// Appends the user venues of a folder to `venueFiles`.
void fillVenueMenu(const std::string& folder);

} // namespace tavrik
