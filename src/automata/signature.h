/// Executes the signature that an automaton run leaves in a register: the calculator.
#pragma once

#include <string_view>

namespace tavrik {

/// Fills the process table. Called once during the deferred start-up.
void initProcesses();

/// Runs the signature held in the named register item by item through the process table.
int runSignature(std::string_view registerName);

} // namespace tavrik
