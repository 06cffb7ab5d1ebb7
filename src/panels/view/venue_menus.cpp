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
#include "ui/menus.h"

#include <QMenuBar>
#include <QPointer>

namespace tavrik {
namespace {

/// The frame's menu bar, which the frame sets once at the start.
QPointer<QMenuBar> menuBar;
/// The menus built for the venues in that bar, a table built again with them.
std::vector<QPointer<QMenu>> venueMenus;

QAction* helpMenu()
{
    for (QAction* action : menuBar->actions())
        if (action->text().remove(' ').remove('&') == "HELP")
            return action;
    return nullptr;
}

QMenu* makeMenu(const VenueMenuEntry& outline, QWidget* parent)
{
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
    menuBar = bar;
}

void removeVenueMenus()
{
    forgetVenuePanels();
    for (const QPointer<QMenu>& menu : std::exchange(venueMenus, {})) {
        if (!menu)
            continue;
        menuBar->removeAction(menu->menuAction());
        menu->deleteLater(); // one of its items may be running
    }
}

bool buildVenueMenus(std::string_view name, std::string_view folder)
{
    const NodeId root = findDocument(normalPath(joinPath(folder, "Venues/" + std::string(name) + ".xml")));
    if (root == noNode || !menuBar)
        return false;
    for (const VenueMenuEntry& outline : registerVenuePanels(name, root)) {
        venueMenus.emplace_back(makeMenu(outline, menuBar));
        menuBar->insertMenu(helpMenu(), venueMenus.back());
    }
    return true;
}

namespace {
/// A cache stamp: the document step at which the venue menus were built, so that they are built again only after an
/// edit.
unsigned menusBuiltAtStep = 0;
} // namespace

void rebuildVenueMenus()
{
    menusBuiltAtStep = documentSteps;
    removeVenueMenus();
    for (const VenueMenuItem& item : venueFiles) {
        if (item.checked)
            buildVenueMenus(stemOf(item.path), folderOf(folderOf(item.path)));
    }
    followPanelDefinitions();
}

void followVenueEdits()
{
    if (documentSteps != menusBuiltAtStep)
        rebuildVenueMenus();
}

void onVenueMenu(int index)
{
    if (index < 0 || index >= std::ssize(venueFiles))
        return;
    VenueMenuItem& item = venueFiles[index];
    if (item.checked)
        unloadVenueFile(item.path);
    item.checked = !item.checked && loadVenueFile(item.path);
    rebuildVenueMenus();
}

} // namespace tavrik
