/*
 * Builds the main menus from tables of command and caption pairs and sends what is picked to one
 * CommandTarget. FILE has a menu per view kind, built on first use and swapped into the first
 * place of the bar. VENUE and the two file lists under HELP are filled again each time their menu
 * opens. Their items carry commands numbered by position, so a list and the stored paths or
 * venueFiles have to keep the same order.
 */
#include "frame/menu_bar.h"

#include "frame/file_menus.h"
#include "panels/venue_files.h"
#include "platform/check.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/settings.h"

namespace tavrik {

namespace {

constexpr MenuItem editItems[] = {
    {Cmd::UndoItem, "Undo"},
    {Cmd::RedoItem, "Redo"},
    {},
    {Cmd::Cut, "Cut"},
    {Cmd::Copy, "Copy"},
    {Cmd::Paste, "Paste"},
    {},
    {Cmd::Find, "Search/Replace..."},
    {Cmd::ChooseFont, "Font..."},
    {},
    {Cmd::CreateSioBuild, "Create SIO Build File"},
    {Cmd::RerunSioBuild, "Re-run SIO Build File"},
    {},
    {Cmd::PropertySettings, "Tavrik Property Settings"},
};

constexpr MenuItem developerItems[] = {
    {Cmd::ViewRawDataset, "View Raw VQZT Dataset"},
    {Cmd::SaveClipboardBitmap, "Save Clipboard Bitmap As..."},
    {Cmd::CaptureElementImages, "Capture Element Images As..."},
};

// Goes into EDIT after the Developer Tools submenu, which parts it from editItems.
constexpr MenuItem configurationItems[] = {
    {},
    {Cmd::ShowElementParameters, "Show Element Parameters"},
    {Cmd::DeleteVenueFile, "Delete Venue File..."},
    {Cmd::SaveConfiguration, "Save Tavrik Configuration"},
};

constexpr MenuItem helpItems[] = {
    {},
    {Cmd::ManualVolume1, "Tavrik User Manual,  Vol 1"},
    {Cmd::ManualVolume2, "Tavrik User Manual,  Vol 2"},
    {Cmd::Website, "Tavrik Website"},
    {},
    {Cmd::About, "About Panel"},
};

std::string guideCaption(std::string_view path)
{
    // Takes off a second suffix too: "intro.gd.rtf" gives "intro.gd" and then "intro", while
    // "intro.rtf" stops at "intro".
    const std::string stem = stemOf(path);
    return endsWithNoCase(stem, ".gd") ? stemOf(stem) : stem;
}

/// Fills a menu with the files of a folder of the data root, as many as it has commands for, and returns their paths.
std::vector<std::string> listFolderIn(QMenu& menu, CommandTarget& target, CmdRange commands, std::string_view folder,
                                      std::string_view suffix, std::string (*captionOf)(std::string_view))
{
    menu.clear();
    std::vector<std::string> paths;
    const std::string folderPath = joinPath(folders().szDataRoot, folder);
    for (const std::string& name : listFiles(folderPath, suffix)) {
        // The number of paths so far is also the next command's index, so command 2 belongs to
        // paths[2]. Files beyond the last command are left out of both the menu and the result.
        const int index = static_cast<int>(paths.size());
        if (index == commands.size())
            break;
        addCommand(menu, target, commands.at(index), captionOf(name));
        paths.push_back(joinPath(folderPath, name));
    }
    menu.setEnabled(!paths.empty());
    return paths;
}

} // namespace

MenuBar::MenuBar(CommandTarget& target, QWidget* parent) : QMenuBar(parent), target_(target)
{
    addMenu(fileMenuOf(ViewKind::Pad));
    addEditMenu();
    venueMenu_ = addMenu("VENUE");
    connect(venueMenu_, &QMenu::aboutToShow, this, &MenuBar::buildVenueMenu);
    addHelpMenu();
}

QAction& MenuBar::item(Cmd id) const
{
    QAction* action = findCommand(*editMenu_, id);
    check(action != nullptr, "the EDIT menu has this item");
    return *action;
}

void MenuBar::showFileMenu(ViewKind kind)
{
    // The FILE menu is taken to be the first action, so nothing may be put before it. The new one
    // goes in ahead of the old, which is then taken off the bar but not deleted.
    QAction* shown = actions().first();
    QMenu* wanted = fileMenuOf(kind);
    if (shown == wanted->menuAction())
        return;
    insertMenu(shown, wanted);
    removeAction(shown);
}

void MenuBar::buildVenueMenu()
{
    venueMenu_->clear();
    // Venues past the number of venue commands get no item.
    const int count = std::min(static_cast<int>(venueFiles.size()), venueCommands.size());
    for (int index = 0; index < count; ++index) {
        const VenueMenuItem& venue = venueFiles.at(index);
        if (venue.afterSeparator)
            venueMenu_->addSeparator();
        // A file named ".vn.xml" has no name before its suffix.
        const std::string caption = venue.name.empty() ? fileNameOf(venue.path) : venue.name;
        QAction* action = addCommand(*venueMenu_, target_, venueCommands.at(index), caption);
        action->setCheckable(true);
        action->setChecked(venue.checked);
    }
}

void MenuBar::buildGuideMenu()
{
    guides_ = listFolderIn(*guideMenu_, target_, guideCommands, "Guides", ".rtf", guideCaption);
}

void MenuBar::buildSioMenu()
{
    packages_ = listFolderIn(*sioMenu_, target_, packageCommands, "SIO", ".sio", fileNameOf);
}

QMenu* MenuBar::fileMenuOf(ViewKind kind)
{
    // A reference into the map, so the assignment below stores the menu under its kind; a new key
    // starts as null. The bar is the parent and keeps the menus that are not shown.
    QMenu*& menu = fileMenus_[kind];
    if (menu)
        return menu;
    menu = new QMenu("FILE", this);
    addCommands(*menu, target_, fileMenuItems(kind));
    if (kind == ViewKind::Depend)
        for (const Cmd id : {Cmd::AnalyzePad, Cmd::AnalyzeSheet, Cmd::Save})
            findCommand(*menu, id)->setEnabled(false);
    return menu;
}

void MenuBar::addEditMenu()
{
    editMenu_ = addMenu("EDIT");
    addCommands(*editMenu_, target_, editItems);
    addCommands(*editMenu_->addMenu("Developer Tools"), target_, developerItems);
    addCommands(*editMenu_, target_, configurationItems);

    QAction& parameters = item(Cmd::ShowElementParameters);
    parameters.setCheckable(true);
    // The check mark follows the flag at each opening, so it need not be updated where the flag
    // changes.
    connect(editMenu_, &QMenu::aboutToShow, this,
            [&parameters] { parameters.setChecked(settings().sys1Flags.has(Sys1::ShowElementParameters)); });
}

void MenuBar::addHelpMenu()
{
    QMenu* help = addMenu("HELP");
    guideMenu_ = help->addMenu("Guide (Help) Files");
    sioMenu_ = help->addMenu("SIO (Distribution) Files");
    addCommands(*help, target_, helpItems);
    // A package may have brought new files since the start.
    connect(help, &QMenu::aboutToShow, this, [this] {
        // Done when HELP opens and not when a submenu does, since an empty submenu is disabled and
        // could not be opened to refresh itself.
        buildGuideMenu();
        buildSioMenu();
    });
}

} // namespace tavrik
