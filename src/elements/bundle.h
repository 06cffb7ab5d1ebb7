#pragma once

#include <functional>
#include <string>

namespace tavrik {

/// Creates the folders and files that a packed bundle describes below `installFolder`, with a notice for each folder.
/// False, after a message, when anything could not be unpacked: the caller then keeps the bundle.
bool unpackFiles(const std::string& path, const std::string& installFolder,
                 const std::function<void(const std::string&)>& showNotice = {});

} // namespace tavrik
