#pragma once

#include "elements/symbols.h"

#include <vector>

namespace tavrik {

/// Every setting with its present value, in the order of the settings files. The flag words come first, since they
/// decide how the others are applied.
std::vector<Symbol> currentSettings();

} // namespace tavrik
