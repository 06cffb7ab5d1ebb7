/// SIO packages: a piece of work as one compressed file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The members of the package being built, each "path;folder;kind". Filled by the operation language.
inline std::vector<std::string> sioEntries;
inline std::string lastSioPath;

/// Packs `sioEntries`; an empty path asks for one. Returns whether the package was written.
bool saveSioFile(const std::string& path);

} // namespace tavrik
