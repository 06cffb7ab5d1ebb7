#pragma once

#include "shell/operations.h"

namespace tavrik {

/// Expands a program of the selected element into Python, runs it, and shows its result, writing to `output`: without
/// one, where the run in progress writes. False when the run failed.
bool execElement(Flags<ExecFlag> flags, std::string_view text, std::optional<RunOutput> output = {});

/// Runs only the "tr.inset(" lines of the selected element's program, with its parameters in `paramText`.
void execInsertLines();

} // namespace tavrik
