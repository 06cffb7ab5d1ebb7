/// SIO packages: a piece of work as one compressed file.
#pragma once

#include "data/sio_format.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace tavrik {

/// The members of the package being built, each "path;folder;kind". Filled by the operation language.
inline std::vector<std::string> sioEntries;

/// Packs `sioEntries`; an empty path asks for one. Returns whether the package was written.
bool saveSioFile(const std::string& path);

class ArrivingCsvFile;

/// A member that has been written under the data root, or, for a sheet, is being written on another thread while its
/// bytes are read: `finishWriting` waits for that. The rows of a sheet may have been made while the package expanded.
struct SioFile {
    SioEntry entry;
    std::string path;
    std::string_view data{};
    std::shared_ptr<const SioExpansion> package{};
    std::shared_future<std::error_code> writing{};
    std::shared_ptr<ArrivingCsvFile> rows{};
};

/// Waits until the member's file is written, once; false, after a message, when it could not be.
bool finishWriting(const SioFile& file);

/// Says whether members may be loaded, before anything is written.
using SioApproval = std::function<bool(const std::vector<SioEntry>& members)>;

/// Writes a package's members under the data root and returns those that were written. Nothing is written when a
/// record is damaged or names a place that it may not, when the user declines to have files replaced, or when
/// `approve` declines the members. While the package expands, the rows of its first sheet are made and the sheet's
/// file is written beside its place, which it takes once the members are approved.
std::optional<std::vector<SioFile>> unpackSioFile(const std::string& path, const SioApproval& approve = {});

constexpr std::string_view sioFileFilter = "SIO File (*.sio);;All Files (*)";

} // namespace tavrik
