/// Executes the signature that an automaton run leaves in a register: the calculator.
#pragma once

#include "automata/calc_state.h"
#include "automata/core_engine.h"

#include <string>
#include <string_view>

namespace tavrik {

/// Fills the process table. Called once during the deferred start-up.
void initProcesses();

/// The text of a "+name<text>" item as the signature carries it: each ">" and "\\" of the text follows a "\\", so that
/// a text of any characters reaches its process whole.
std::string escapeItemText(std::string_view text);

/// The first process of a signature that the stack would give too few values, as a message, so that the signature
/// is refused before it runs; empty when there is none or a walk cannot tell beforehand. `places` gives where in the
/// input each item was read.
std::string operandFault(std::string_view signature, const std::vector<ItemPlace>& places);

/// Runs the signature held in the named register item by item through the process table, as the walk `run`.
int runSignature(CalcRun& run, std::string_view registerName);

} // namespace tavrik
