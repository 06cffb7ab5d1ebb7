/// The functions that a rule calls by a name that begins with "." or "_".
#pragma once

#include "automata/run_state.h"

#include <string>

namespace tavrik {

/// Enters the built-ins in builtinNames, so that diagrams can be bound to them.
void initBuiltins();

/// Runs the built-in of a slot for an element. `text` is its argument.
AutoResult runBuiltin(RuleRun& run, int slot, int row, const std::string& text);

} // namespace tavrik
