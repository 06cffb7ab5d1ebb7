#pragma once

#include "shell/operations.h"

namespace tavrik {

/// Expands a program of the selected element into Python, runs it as the options say, and shows its result. False when
/// the run failed.
bool execElement(Flags<ExecFlag> flags, std::string_view text, const ProgramOptions& options = {});

/// Runs only the "tr.inset(" lines of the selected element's program, with its parameters in `paramText`.
void execInsertLines();

} // namespace tavrik
