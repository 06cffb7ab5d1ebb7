#pragma once

#include <string>

namespace tavrik {

/// Everything that needs the frame but not the user: applies the settings, shows the frame, starts Python and reopens
/// what was open at the last exit. `package` is run unless it is empty or this is the very first start.
void runStartup(const std::string& package);

/// Keeps what the user had not saved in files of the data root, for an end that comes while the frame stands, as
/// when Qt ends the process because its display went away; the next start names them.
void keepWorkOfALostDisplay();

} // namespace tavrik
