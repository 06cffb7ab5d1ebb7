#pragma once

#include "elements/types.h"

namespace tavrik {

struct ChainRun; // shell/panel_view_state.h

/// Starts the Mimic chain at this node of the document shown in the diagram canvas.
void startChain(ChainRun& chain, NodeId first);

/// Moves the chain past its next panel definition, and marks and returns that; none at the chain's end, and none after
/// a word when the chain's document was closed or replaced since it started.
NodeId advanceChain(ChainRun& chain);

} // namespace tavrik
