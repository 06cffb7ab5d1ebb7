#pragma once

#include "shell/operations.h"

#include <memory>

namespace tavrik {

/// The operation language of the running workbench, which the frame keeps and hands out as shell().operations(). It
/// holds the result number that the element programs reuse and the parameters of the last "tr.inset(" lines.
std::unique_ptr<Operations> makeWorkbenchOperations();

} // namespace tavrik
