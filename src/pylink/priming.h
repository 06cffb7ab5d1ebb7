#pragma once

#include "pylink/channel.h"

#include <vector>

namespace tavrik {

/// Starts Python on the channel and runs the start-up statements; the embedded interpreter also gets an empty
/// namespace and the start-up scripts. False after a message.
bool primeInterpreter(int index, Channel& channel);

/// "name version" for each distribution that the interpreter can import; nothing after a message.
std::optional<std::vector<std::string>> installedDistributions(int index);

} // namespace tavrik
