#pragma once

#include "elements/types.h"

#include <string>
#include <vector>

namespace tavrik {

/// The N of no result variable trN: the next run looks for an unused one.
constexpr int noResultNumber = -1;

/// The frames of the palette that serve as Operator toolbars, in file order.
inline std::vector<int> operatorToolbars;

/// Finds the toolbars among the rows of display level 1.
void collectOperatorToolbars();

/// One more than the largest N among the interpreter's variables trN; 0 when it has none.
int nextResultNumber();

} // namespace tavrik
