/// SIO packages: a piece of work as one compressed file.
#pragma once

#include "data/sio_format.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavrik {

/// The members of the package being built, each "path;folder;kind". Filled by the operation language.
inline std::vector<std::string> sioEntries;
inline std::string lastSioPath;

/// Packs `sioEntries`; an empty path asks for one. Returns whether the package was written.
bool saveSioFile(const std::string& path);

/// A member that has been written under the data root.
struct SioFile {
    SioEntry entry;
    std::string path;
};

/// Says whether members may be loaded, before anything is written.
using SioApproval = std::function<bool(const std::vector<SioEntry>& members)>;

/// Writes a package's members under the data root and returns those that were written. Nothing is written when a
/// record is damaged or names a place that it may not, when the user declines to have files replaced, or when
/// `approve` declines the members.
std::optional<std::vector<SioFile>> unpackSioFile(const std::string& path, const SioApproval& approve = {});

constexpr std::string_view sioFileFilter = "SIO File (*.sio);;All Files (*)";

} // namespace tavrik
