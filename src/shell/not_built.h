#pragma once

#include "elements/messages.h"

namespace tavrik {

/// Stands for a call into code that is not written yet.
inline void notBuilt(std::string_view name)
{
    printOutf("!Not built: %s\n", name);
}

} // namespace tavrik
