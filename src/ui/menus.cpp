/*
 * Gives menu actions a command id, kept as a dynamic property, and carries a chosen action to its
 * CommandTarget through sendCommand. findCommand later finds an action by that id, and runPopup
 * holds the signals back until the menu has closed and the caller has cleaned up.
 */
#include "ui/menus.h"

#include "elements/messages.h"
#include "shell/commands.h"
#include "shell/qt_text.h"
#include "ui/icons.h"

namespace tavrik {

namespace {

constexpr char commandProperty[] = "command";

void blockActions(const QMenu& menu, bool blocked)
{
    for (QAction* action : menu.actions()) {
        if (action->menu())
            blockActions(*action->menu(), blocked);
        else
            action->blockSignals(blocked);
    }
}

} // namespace

QString literalCaption(std::string_view text)
{
    return toQString(text).replace('&', "&&");
}

QAction* addCommand(QMenu& menu, CommandTarget& target, Cmd id, std::string_view text, std::string_view icon)
{
    QAction* action = menu.addAction(literalCaption(text));
    if (!icon.empty())
        action->setIcon(namedIcon(icon));
    setCommandId(*action, id);
    // The connection ends with the action, but `target` is held by reference and must outlive it.
    QObject::connect(action, &QAction::triggered, action, [&target, id] { sendCommand(target, id); });
    return action;
}

void addClipboardItems(QMenu& menu, CommandTarget& owner, std::string_view indent)
{
    const std::string prefix(indent);
    addCommand(menu, owner, Cmd::CutButton, prefix + "Cut", "menu_cut");
    addCommand(menu, owner, Cmd::CopyButton, prefix + "Copy", "menu_copy");
    addCommand(menu, owner, Cmd::PasteButton, prefix + "Paste", "menu_paste");
}

void sendCommand(CommandTarget& target, Cmd id)
{
    if (!target.command(id))
        printOutf("!Nothing handles the command %d\n", static_cast<int>(id));
}

void addCommands(QMenu& menu, CommandTarget& target, std::span<const MenuItem> items)
{
    for (const MenuItem& item : items) {
        if (item.text.empty())
            menu.addSeparator();
        else
            addCommand(menu, target, item.id, item.text);
    }
}

void setCommandId(QAction& action, Cmd id)
{
    action.setProperty(commandProperty, static_cast<int>(id));
}

Cmd commandIdOf(const QAction& action)
{
    // An action without an id reads as 0, which is what an invalid QVariant converts to.
    return static_cast<Cmd>(action.property(commandProperty).toInt());
}

QAction* findCommand(const QWidget& owner, Cmd id)
{
    for (QAction* action : owner.actions()) {
        if (commandIdOf(*action) == id)
            return action;
        if (QAction* inner = action->menu() ? findCommand(*action->menu(), id) : nullptr)
            return inner;
    }
    return nullptr;
}

bool runPopup(QMenu& menu, const std::function<void()>& afterClosing, int belowCursor)
{
    // While blocked, the actions cannot emit triggered from inside exec(), which still returns the
    // chosen one; it is emitted by hand below, after the cleanup. An empty menu is not shown, yet
    // `afterClosing` still runs.
    blockActions(menu, true);
    QAction* chosen = menu.isEmpty() ? nullptr : menu.exec(QCursor::pos() + QPoint(0, belowCursor));
    blockActions(menu, false);
    // `afterClosing` must not delete the menu's actions, since `chosen` is used after it.
    if (afterClosing)
        afterClosing();
    if (chosen)
        Q_EMIT chosen->triggered(chosen->isChecked());
    return chosen != nullptr;
}

} // namespace tavrik
