#pragma once

#include "elements/types.h"

namespace tavrik {

/// Frees the root of a data slot with the datasets under it.
void deleteTreeNode(NodeId slotRoot);

/// Lists the nodes of a data slot's first dataset in the Trace.
void dumpElements(NodeId slotRoot);

} // namespace tavrik
