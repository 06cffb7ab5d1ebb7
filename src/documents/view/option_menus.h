#pragma once

#include <functional>
#include <string>
#include <string_view>

class QMenu;

namespace tavrik {

/// Receives the chosen entry of an option list: its position in the list and its text.
using OptionHandler = std::function<void(int index, const std::string& text)>;

/// Appends the entries of an option list to a menu, with their separators and submenus. Without a handler, a chosen
/// entry runs as a named command.
void menuFromList(QMenu& menu, std::string_view listName, const OptionHandler& chosen = {});

} // namespace tavrik
