#pragma once

#include "shell/operations.h"

namespace tavrik {

/// Expands a program of the selected element into Python, runs it as the options say, and shows its result. False when
/// the run failed. `resultNumber` is the N of the variable trN that a result goes into, which the next run reuses;
/// `noResultNumber` has the run look for an unused one. `run` is that of the operations being run; while the program
/// runs, it writes where the program does, for the commands, words and scripts that the program starts.
bool execElement(Flags<ExecFlag> flags, std::string_view text, const ProgramOptions& options, int& resultNumber,
                 RunTarget& run);

/// Runs only the "tr.inset(" lines of the selected element's program. `parameters` takes the element's parameters
/// first, for the words that those lines run.
void execInsertLines(std::string& parameters);

} // namespace tavrik
