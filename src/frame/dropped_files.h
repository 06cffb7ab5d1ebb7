#pragma once

#include <string>
#include <vector>

namespace tavrik {

/// Opens, copies or installs each file according to its extension.
void dropFiles(const std::vector<std::string>& paths);

} // namespace tavrik
