#pragma once

#include <string>

namespace tavrik {

/// Reads a Python file and builds its dependency tree in the Depend view. False, after a message, when it can't.
bool loadPyForDepend(const std::string& path);

} // namespace tavrik
