/*
 * Appends an option list to a menu, guided by marks in front of the texts: an empty entry is a
 * separator, '!' opens a submenu, ';' closes it after its entry and '?' greys an entry.
 */
#include "documents/view/option_menus.h"

#include "diagrams/option_lists.h"
#include "shell/shell.h"
#include "ui/menus.h"

namespace tavrik {
namespace {

bool takeMark(std::string& entry, char mark)
{
    const bool marked = entry.starts_with(mark);
    entry.erase(0, marked ? 1 : 0);
    return marked;
}

void runAsCommand(int, const std::string& text)
{
    shell().operations().runCommand(text, {});
}

} // namespace

void menuFromList(QMenu& menu, std::string_view listName, const OptionHandler& chosen)
{
    const OptionHandler handler = chosen ? chosen : runAsCommand;
    QMenu* current = &menu;
    int index = -1;
    for (std::string entry : optionList(listName)) {
        // Separators and submenu titles count too, so the handler gets the position in the list
        // itself.
        ++index;
        if (entry.empty()) {
            current->addSeparator();
        } else if (takeMark(entry, '!')) {
            current = current->addMenu(literalCaption(entry));
        } else {
            // The order matters: ";?Name" is a greyed entry that closes the submenu.
            const bool closesSubmenu = takeMark(entry, ';');
            const bool greyed = takeMark(entry, '?');
            QAction* action = current->addAction(literalCaption(entry), [=] { handler(index, entry); });
            action->setEnabled(!greyed);
            current = closesSubmenu ? &menu : current;
        }
    }
}

} // namespace tavrik
