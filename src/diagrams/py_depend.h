#pragma once

#include <string_view>

namespace tavrik {

/// Builds the "Depend" document from Python source and makes it current: under each top-level name stand the names
/// whose statements use it. False, with nothing built, when the text defines no name.
bool scanPyDepend(std::string_view text);

} // namespace tavrik
