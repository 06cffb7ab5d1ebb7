#pragma once

#include "pylink/interpreters.h"

namespace tavrik {

/// The embedded interpreter, then each installation for whose version there is a bridge: the embedded one's own, the
/// active virtual environment, those on PATH, the system's and pyenv's.
std::vector<InterpreterRec> findInterpreters();

/// The folder of the installation's own Python library; empty when it has none outside the system's folders.
std::string libraryFolder(const InterpreterRec& interpreter);

} // namespace tavrik
