#pragma once

// The controls under an Operator become the lines of its program's prologue: register definitions such as
// "$q bins=20", plain Python, and "tr.inset(" operations.

#include <string>

namespace tavrik {

enum class HarvestExtent {
    Subtree, ///< the first row and its descendants
    UpToEnd, ///< all rows, whatever their level
};

/// The lines of the rows from `first` up to `end` or the next Operator. Setting elements are applied on the way.
std::string harvestParameters(int first, int end, HarvestExtent extent);

} // namespace tavrik
