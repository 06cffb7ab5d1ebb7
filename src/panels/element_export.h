#pragma once

#include "elements/types.h"

#include <string>
#include <string_view>

namespace tavrik {

/// Copies the selected panel element and its subtree, or `code` as a "Code" Operator, into the Mimic document.
void copyElementsToRule(std::string_view code = {});

/// The selected panel element and its subtree, or `code` as an "Execute" Operator, as the payload of a button.
std::string elementPayload(std::string_view code = {});

} // namespace tavrik
