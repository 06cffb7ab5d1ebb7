#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavrik {

/// Sets the install folder, the data root and the folder settings that start in it, and seeds the data root.
/// What to tell the user, when there is no data root and none can be made.
std::optional<std::string> prepareFolders();

/// The install folder's copies of the files that a new data root starts with.
std::string seedFolder();

/// Creates the folders of a data root and copies into it the files of `seed` that it lacks, saying so for a data root
/// used before. The samples come only until every one has been copied, so that one which the user has deleted later
/// stays away.
void seedDataRoot(const std::string& seed, const std::string& dataRoot);

/// Clears up what saves that were cut short left behind in these folders, and says so: removes their temporaries,
/// and finishes a file that was left half overwritten.
void removeUnfinishedSaves(std::vector<std::string> folders);
/// The same for the data root's own folders, which hold the settings: before they are read.
void removeUnfinishedSavesInDataRoot();

} // namespace tavrik
