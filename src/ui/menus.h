#pragma once

#include "shell/shell.h"

#include <QMenu>

#include <functional>
#include <span>
#include <string_view>

namespace tavrik {

/// A row of a menu table. An empty text is a separator.
struct MenuItem {
    Cmd id{};
    std::string_view text;
};

/// A caption in which "&" is shown as it stands, not taken for a mnemonic.
QString literalCaption(std::string_view text);

/// Adds an item that sends a command without an argument. An item that needs one connects a lambda of its own.
QAction* addCommand(QMenu& menu, CommandTarget& target, Cmd id, std::string_view text, std::string_view icon = {});
void addCommands(QMenu& menu, CommandTarget& target, std::span<const MenuItem> items);

/// Adds Cut, Copy and Paste for the text being edited. Each caption follows `indent`.
void addClipboardItems(QMenu& menu, CommandTarget& owner, std::string_view indent = {});

/// Sends the command of a menu item or button. One that the target does not know is reported in red, since the
/// user chose it and nothing happened.
void sendCommand(CommandTarget& target, Cmd id);

/// Makes an action of a menu or toolbar known by a command id.
void setCommandId(QAction& action, Cmd id);
Cmd commandIdOf(const QAction& action);

/// The action with this id in a menu bar, menu or toolbar, submenus included; null when there is none.
QAction* findCommand(const QWidget& owner, Cmd id);

/// Shows a popup menu at the mouse and waits. The chosen action is triggered only after `afterClosing` has run, so
/// a mouse handler can clean up before the command arrives. False when nothing was chosen.
bool runPopup(QMenu& menu, const std::function<void()>& afterClosing = {}, int belowCursor = 0);

} // namespace tavrik
