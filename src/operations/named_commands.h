#pragma once

// Menus and buttons name about 130 commands by their text; the lists of TOS/ops.xml are made of these names.

#include <span>
#include <string_view>

namespace tavrik {

/// An unknown name does nothing. Only "SIO: Save File" takes an argument.
void runCommand(std::string_view name, std::string_view argument = {});
bool isNamedCommand(std::string_view name);

struct NamedCommand {
    std::string_view name;
    void (*run)(); ///< null for a name that is accepted and has no action
};

std::span<const NamedCommand> namedSheetCommands();
std::span<const NamedCommand> namedDocumentCommands();
std::span<const NamedCommand> namedDiagramCommands();
std::span<const NamedCommand> namedAutomatonCommands();

} // namespace tavrik
