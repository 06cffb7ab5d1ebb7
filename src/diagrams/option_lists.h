#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The named lists of commands in TOS/ops.xml, from which context menus are made.
///
/// An empty entry is a separator. "?" greys an entry, "!" opens a submenu and ";" marks its last entry.
namespace tavrik {

/// The entries of a list; none when there is no such list.
std::vector<std::string> optionList(std::string_view name);

/// Makes a row the `menuElement` and returns the entries of the list that goes with its type.
std::vector<std::string> elementOptionMenu(int row);

} // namespace tavrik
