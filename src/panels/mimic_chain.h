#pragma once

#include "elements/types.h"

namespace tavrik {

/// The next node of the running Mimic chain; 0 when none runs. While it is set, panels open in the tab "Mimic".
inline NodeId mimicNode = 0;
/// The node of the current Mimic or automaton step, which the diagram highlights; 0 for none.
inline NodeId chainMarkNode = 0;

} // namespace tavrik
