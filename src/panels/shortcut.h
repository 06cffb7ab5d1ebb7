#pragma once

#include <string>

namespace tavrik {

/// The target of a shell link (".lnk") file; empty when the file is missing or malformed.
std::string resolveShortcut(const std::string& path);

} // namespace tavrik
