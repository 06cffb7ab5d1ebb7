#pragma once

#include "shell/commands.h"
#include "shell/shell.h"

#include <span>

namespace tavrik {

/// Carries out a command of a menu, the toolbar or another subsystem. False when the frame doesn't know it.
bool dispatchCommand(Cmd id, const CommandArgument& argument);

struct CommandHandler {
    Cmd id;
    void (*run)();
};

// The frame's commands by subject, each table in the file of that name.

std::span<const CommandHandler> contextCommands();
std::span<const CommandHandler> diagramCommands();
std::span<const CommandHandler> fileCommands();
std::span<const CommandHandler> generalCommands();
std::span<const CommandHandler> routedCommands();

/// Handlers that more than one table, or the dispatch itself, needs.
void toggleWrapRouting();
void toggleShrinkElements();
void chooseElementFolder(NodeId node);

} // namespace tavrik
