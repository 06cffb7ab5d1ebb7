/// The Maps view: the user's folders as a tree, built from a small index file.
#pragma once

#include <string>

namespace tavrik {

/// The index file; kept in the setting "user.szMaps".
inline std::string mapsPath;

/// A folder that the index names without a root lies in the data root.
std::string resolveFolder(const std::string& id);

void loadMaps(const std::string& path);
/// Builds the document "Maps" from the document "INDEX". False when the index is empty.
bool buildMapsIndex();
/// Rebuilds "INDEX" from the folder and filter entries of "Maps".
void rebuildIndexDoc();
/// False when the user cancels or the file cannot be written.
bool saveIndexAs();
/// Whether the folders and filters of "Maps" differ from those it was built with or last saved.
bool isMapsIndexChanged();

/// Inserts a folder's whole tree into the current diagram, after the current element.
void dropFolder(const std::string& folder);

} // namespace tavrik
