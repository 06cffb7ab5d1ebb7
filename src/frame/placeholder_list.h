/// The list of placeholders that typing "$" in a Pad or the Formula window brings up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The entries that follow what was typed behind the last "$": the placeholders while there is only the "$", the
/// modifiers of the placeholder after it (those typed already begin with "?"), and none for a placeholder without
/// modifiers, after which the list closes.
std::vector<std::string> placeholderEntries(std::string_view typed);

/// Opens the list beside the active editor's caret as the one picker.
void openPlaceholderList();

} // namespace tavrik
