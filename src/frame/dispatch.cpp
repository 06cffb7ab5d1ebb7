#include "frame/dispatch.h"

#include "automata/compiler.h"
#include "data/view/load_file.h"
#include "documents/view/guide_window.h"
#include "elements/documents.h"
#include "elements/messages.h"
#include "elements/tree.h"
#include "frame/frame.h"
#include "frame/menu_bar.h"
#include "frame/tabs.h"
#include "frame/view_switching.h"
#include "panels/mimic_chain.h"
#include "panels/venue_entries.h"
#include "panels/view/panel_commands.h"
#include "panels/view/venue_menus.h"
#include "shell/not_built.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"
#include "ui/views.h"

#include <algorithm>

namespace tavrik {

namespace {

void openDocumentTab(int index)
{
    const DocSlotId slot{index + 1}; // the range starts with slot 1
    if (slot < documents().firstTab || slot >= documents().userEnd)
        return;
    showDocument(slotShownBy(slot));
    if (const int rule = documents().slot(documents().shown).builtRule; rule != 0)
        buildAutomaton(rule);
}

void openPanel(NodeId definition, int menuEntry)
{
    shell().panelState().chain.automaton = WaitState::Refused;
    if (definition)
        showMenu(definition, menuEntry);
}

/// A menu item whose panel has left its venue opens nothing; the menus are built again from the venue.
void openVenueItem(int entry)
{
    const NodeId definition = venueEntries.entries.at(entry).menuItem;
    if (definition && !isInSubtree(definition, venueEntries.entries.at(entry).root)) {
        printOut("!The panel of this menu item is no longer in its venue; the venue menus are built again.\n");
        rebuildVenueMenus();
        return;
    }
    openPanel(definition, entry);
}

void openPackage(int index)
{
    const std::vector<std::string>& packages = mainFrame().menus().packages();
    if (index < std::ssize(packages))
        runPackage(packages.at(index));
}

void openGuide(int index)
{
    const std::vector<std::string>& guides = mainFrame().menus().guides();
    if (index >= std::ssize(guides))
        return;
    showPane(Pane::Guide);
    views().guide->openRtfFile(guides.at(index));
    guideDocument().moveToStart();
}

struct RangeHandler {
    CmdRange range;
    void (*run)(int index);
};

constexpr RangeHandler rangeHandlers[] = {
    {documentTabCommands, openDocumentTab},
    {venueCommands, onVenueMenu},
    {venueItemCommands, openVenueItem},
    {fixedPanelCommands, [](int entry) { openPanel(venueEntries.entries.at(entry).namedPanel, 0); }},
    {packageCommands, openPackage},
    {guideCommands, openGuide},
};

bool runSingleCommand(Cmd id)
{
    for (const auto table :
         {routedCommands(), contextCommands(), fileCommands(), diagramCommands(), generalCommands()}) {
        if (const auto handler = std::ranges::find(table, id, &CommandHandler::id); handler != table.end()) {
            handler->run();
            return true;
        }
    }
    return false;
}

bool runRangeCommand(Cmd id)
{
    for (const auto& [range, run] : rangeHandlers) {
        if (const auto index = range.indexOf(id)) {
            run(*index);
            return true;
        }
    }
    return false;
}

} // namespace

bool dispatchCommand(Cmd id, const CommandArgument& argument)
{
    if (id == Cmd::ChooseElementFolder) {
        chooseElementFolder(NodeId::fromWord(static_cast<Word>(argument.number)));
        return true;
    }
    // The single commands come first, because RememberFrameRect lies inside the range of the fixed panels.
    return runSingleCommand(id) || runRangeCommand(id);
}

} // namespace tavrik
