/*
 * Builds the menus of the checked venues into the menu bar and takes them out again. The bar, the
 * menus and the document step of the last build live in the frame state, so setVenueMenuBar has to
 * run before a build can succeed. Toggling a venue or editing a tree leads to a full rebuild, not
 * to a patch of single menus.
 */
#include "panels/view/venue_menus.h"

#include "elements/documents.h"
#include "elements/journal.h"
#include "panels/venue_entries.h"
#include "panels/venue_files.h"
#include "panels/venue_outline.h"
#include "panels/view/panel_commands.h"
#include "platform/paths.h"
#include "shell/commands.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/menus.h"

#include <QMenuBar>
#include <QPointer>

namespace tavrik {
namespace {

VenueMenuState& venueMenus()
{
    return shell().frameState().venueMenus;
}

QAction* helpMenu(QMenuBar& menuBar)
{
    // The text is a copy, so stripping spaces and the mnemonic "&" leaves the menu's caption
    // alone. Without a match the null result makes Qt append the menu at the end.
    for (QAction* action : menuBar.actions())
        if (action->text().remove(' ').remove('&') == "HELP")
            return action;
    return nullptr;
}

QMenu* makeMenu(const VenueMenuEntry& outline, QWidget* parent)
{
    // Submenus get their menu as parent, so deleting the top one deletes the whole tree.
    auto* menu = new QMenu(literalCaption(outline.caption), parent);
    for (const VenueMenuEntry& item : outline.items) {
        if (item.isMenu)
            menu->addMenu(makeMenu(item, menu));
        else if (item.caption.empty())
            menu->addSeparator();
        else
            addCommand(*menu, shell(), static_cast<Cmd>(firstVenueItemCommand + item.entry), item.caption);
    }
    return menu;
}

} // namespace

void setVenueMenuBar(QMenuBar* bar)
{
    venueMenus().bar = bar;
}

void removeVenueMenus()
{
    forgetVenuePanels();
    VenueMenuState& shown = venueMenus();
    // The list is emptied first, and a menu that Qt has already destroyed reads as null and is
    // skipped.
    for (const QPointer<QMenu>& menu : std::exchange(shown.menus, {})) {
        if (!menu)
            continue;
        shown.bar->removeAction(menu->menuAction());
        menu->deleteLater(); // one of its items may be running
    }
}

bool buildVenueMenus(std::string_view name, std::string_view folder)
{
    const NodeId root = findDocument(normalPath(joinPath(folder, "Venues/" + std::string(name) + ".xml")));
    VenueMenuState& shown = venueMenus();
    if (root == 0 || !shown.bar)
        return false;
    for (const VenueMenuEntry& outline : registerVenuePanels(name, root)) {
        shown.menus.emplace_back(makeMenu(outline, shown.bar));
        shown.bar->insertMenu(helpMenu(*shown.bar), shown.menus.back());
    }
    return true;
}

void rebuildVenueMenus()
{
    venueMenus().builtAtStep = documentSteps;
    removeVenueMenus();
    for (const VenueMenuItem& item : venueFiles) {
        // Undoes the path that buildVenueMenus joins: "X/Venues/a.xml" gives the name "a" and, two
        // folders up, "X".
        if (item.checked)
            buildVenueMenus(stemOf(item.path), folderOf(folderOf(item.path)));
    }
    followPanelDefinitions();
}

void followVenueEdits()
{
    if (documentSteps != venueMenus().builtAtStep)
        rebuildVenueMenus();
}

void onVenueMenu(int index)
{
    if (index < 0 || index >= std::ssize(venueFiles))
        return;
    VenueMenuItem& item = venueFiles[index];
    if (item.checked)
        unloadVenueFile(item.path);
    // A checked item becomes unchecked without a load, as the && stops early. An unchecked one is
    // checked only if its file loads.
    item.checked = !item.checked && loadVenueFile(item.path);
    rebuildVenueMenus();
}

} // namespace tavrik
