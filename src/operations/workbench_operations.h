#pragma once

#include "shell/operations.h"

namespace tavrik {

/// The operation language of the running workbench, which the frame hands out as shell().operations().
Operations& workbenchOperations();

} // namespace tavrik
