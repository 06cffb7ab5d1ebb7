#pragma once

#include <string>

namespace tavrik {

/// Everything that needs the frame but not the user: applies the settings, shows the frame, starts Python and reopens
/// what was open at the last exit. `package` is run unless it is empty or this is the very first start.
void runStartup(const std::string& package);

} // namespace tavrik
