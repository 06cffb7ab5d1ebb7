#pragma once

#include "shell/shell.h"

namespace tavrik {

/// Carries out a command of the diagram canvas; the element commands act on `curElement`. False for an unknown id.
bool runCanvasCommand(Cmd id, const CommandArgument& argument);

} // namespace tavrik
