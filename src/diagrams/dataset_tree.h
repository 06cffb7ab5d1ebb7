#pragma once

#include "elements/types.h"

namespace tavrik {

/// Lists the nodes of a data slot's first dataset in the Trace.
void dumpElements(NodeId slotRoot);

} // namespace tavrik
