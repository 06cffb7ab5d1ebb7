#pragma once

#include "elements/types.h"

namespace tavrik {

/// The next node of the running Mimic chain; 0 when none runs. While it is set, panels open in the tab "Mimic".
inline NodeId mimicNode = 0;
/// The node of the current Mimic or automaton step, which the diagram highlights; 0 for none.
inline NodeId chainMarkNode = 0;

enum class WaitState { Refused = -1, None = 0, Waiting = 1 };
/// Whether an automaton run is suspended at a panel.
inline WaitState autoWaitState = WaitState::None;

/// Starts the Mimic chain at this node of the document shown in the diagram canvas.
void startChain(NodeId first);

/// Moves `mimicNode` past the next panel definition of the chain, and marks and returns that; 0 at the chain's end,
/// and 0 after a word when the chain's document was closed or replaced since it started.
NodeId advanceChain();

} // namespace tavrik
