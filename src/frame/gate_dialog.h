/// Gate Configuration: which members each gate of the policy document admits.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The names of a comma-separated member list, blanks dropped and empty names skipped.
std::vector<std::string> memberNames(std::string_view list);

/// A member list with names added at its end, or with every entry of a name removed. Names are compared whole.
std::string withMembers(std::string_view list, const std::vector<std::string>& added);
std::string withoutMembers(std::string_view list, const std::vector<std::string>& removed);

/// Opens the dialog as the one tool dialog.
void openGateConfiguration();

} // namespace tavrik
