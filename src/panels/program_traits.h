#pragma once

#include "elements/element.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// Where a panel's rows come from: a venue, or the text of a document's button.
enum class RowSource { Definition, Text };

/// What an Operator's program asks for: the selections it needs, its strip buttons and its toolbar.
Flags<Behaviour> programTraits(std::string_view program, RowSource source);

/// The strip button that a reference text earns.
Flags<Behaviour> referenceTraits(std::string_view reference);

/// The http and https addresses in a text.
std::vector<std::string> webAddressesIn(std::string_view text);

} // namespace tavrik
