#pragma once

#include <string>

namespace tavrik {

/// Has pip install a wheel for the interpreter of the active Pad. It returns at once; pip's output and its verdict
/// appear in Trace when it is done.
void installWheel(const std::string& path);

} // namespace tavrik
