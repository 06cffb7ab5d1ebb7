#pragma once

#include "automata/run_state.h"

#include <string>

namespace tavrik {

/// Replays a recorded browser event. The element's title holds "^|^~", the address of a page, a blank and the
/// attributes of the page element to act on; tavrik="3" among them waits for a value, which becomes the input.
AutoResult biBrowserAction(RuleRun& run, int row, const std::string&);

} // namespace tavrik
