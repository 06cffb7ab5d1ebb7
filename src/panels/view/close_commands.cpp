/*
 * Closes or clears what the active view shows, after a question. closeCurrent gets the question
 * and a matching function from closingOfActiveView and runs the function once the user agrees.
 * Sheets and diagrams may then ask about saving and can still stop. closeDiagram can also be
 * called directly, so it finds its slot itself and does not rely on the check in closeCurrent.
 */
#include "panels/view/close_commands.h"

#include "data/data_slots.h"
#include "data/series_sheet.h"
#include "diagrams/doc_loaders.h"
#include "diagrams/element_edit.h"
#include "documents/document.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "panels/panel_table.h"
#include "panels/venue_files.h"
#include "panels/view/venue_menus.h"
#include "platform/paths.h"
#include "shell/commands.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/prompts.h"

#include <fmt/printf.h>

namespace tavrik {
namespace {

void clearDocument(Pane pane, std::string& fileName)
{
    // The string is the stored setting itself, so clearing it also forgets which file the pane
    // belonged to.
    fileName.clear();
    shell().commandTo(pane, Cmd::ClearContent);
}

void closeCurrentPanel()
{
    if (panelCount == 0)
        return;
    removePanel(curPanel);
    shell().redraw(Pane::Panel);
    // When the last panel is gone, the active editor takes the place of the panel view.
    shell().showPane(panelCount > 0 ? Pane::Panel : editorPane(shell().frameState().activeEditor));
}

/// The sheet whose tab takes the place of a closed one: the next, or else the one before. None when none is left.
DataSlotId neighbourSheet(DataSlotId closed)
{
    DataSlotId neighbour = noDataSlot;
    // The closed slot must have lost its root before this runs, or it would be found itself. With
    // sheets left in slots 1 and 4, closing 2 passes 1 and stops at 4; closing 5 ends with 4.
    for (DataSlotId slot = firstDataSlot; slot.index() < dataSlotCount && neighbour < closed; ++slot)
        if (dataSlots()[slot].root != noNode)
            neighbour = slot;
    return neighbour;
}

void closeCurrentSheet()
{
    const DataSlotId slot = findDataSlot(curSheetName());
    // The series and table sheets cannot be closed this way; the call does nothing for them.
    if (!slot || curSheetName() == seriesSheetName || curSheetName() == tableSheetName)
        return;
    endElementEdit();
    // The question asked so far is only whether to close: edited cells are also offered for saving.
    if (isSheetEdited(slot) && dataSlots().confirmReplace && !dataSlots().confirmReplace(slot))
        return;
    closeDataSlot(slot);
    if (const DataSlotId neighbour = neighbourSheet(slot))
        openDataSlot(dataSlots()[neighbour].name);
    else
        loadParamFrame("NoName", "[[ColumnName],[0]]");
    shell().redraw(Pane::Panel);
    shell().showPane(Pane::Sheet);
}

/// The user slot behind the current diagram tab; the policy is shown through a slot that has only its path.
std::optional<DocSlotId> currentTabSlot()
{
    for (DocSlotId slot = documents().firstTab; slot < documents().userEnd; ++slot)
        if (slot == documents().shown ||
            (documents().shown == policyDocSlot && documents().slot(slot).path == documents().slot(policyDocSlot).path))
            return slot;
    return std::nullopt;
}

/// The menus and named panels of a venue point into the tree that was open as a diagram.
void reloadIfVenue(const std::string& path)
{
    // For "/data/Venues/~main.xml" this holds, and loadVenueList below gets "/data", because it
    // appends the Venues folder again.
    const bool isSystem = fileNameOf(path).starts_with('~') && fileNameOf(folderOf(path)) == "Venues";
    const bool isTicked =
        std::ranges::any_of(venueFiles, [&path](const auto& item) { return item.checked && item.path == path; });
    if (!isSystem && !isTicked)
        return;
    // The document must have been removed first: loadVenueFile does not read a venue that is still
    // open as a diagram.
    loadVenueFile(path);
    if (isSystem)
        loadVenueList(folderOf(folderOf(path)), stemOf(path));
    rebuildVenueMenus();
}

struct Closing {
    std::string question;
    // A plain function pointer takes only lambdas without captures, so they look up the active pad
    // again when they run. Null means that there is nothing to close.
    void (*close)() = nullptr;
};

Closing closingOfActiveView()
{
    if (isPadView(shownView()))
        return {fmt::sprintf("Delete Pad %d Content", shell().frameState().activeEditor), [] {
                    clearDocument(editorPane(shell().frameState().activeEditor),
                                  settings().padFileName.at(shell().frameState().activeEditor));
                }};
    // The series sheet goes on to the switch, where it has no case of its own and gets the
    // refusal.
    if (isDatasetView(shownView()) && curSheetName() != seriesSheetName)
        return {"Close Spreadsheet . DataFrame\n" + curSheetName(), closeCurrentSheet};
    switch (shownView()) {
    case ViewKind::Trace:
        return {"Delete (RichEdit) Trace Content", [] { clearDocument(Pane::Trace, settings().traceRtfPath); }};
    case ViewKind::Report:
        return {"Delete (RichEdit) Report Content", [] { clearDocument(Pane::Report, settings().szReportFile); }};
    case ViewKind::Guide:
        return {"Delete (RichEdit) Guide Content", [] { clearDocument(Pane::Guide, settings().guideRtfPath); }};
    case ViewKind::Diagram:
        return {"Remove Diagram without Saving\n" + documents().current().path, closeDiagram};
    case ViewKind::Panel:
        return {"Close current Panel", closeCurrentPanel};
    default:
        return {"Operation cannot be performed on current window!"};
    }
}

} // namespace

void closeCurrent()
{
    if (shownView() == ViewKind::Diagram && !currentTabSlot()) {
        printOut("?No diagram is open, so there is none to close.\n");
        return;
    }
    const Closing closing = closingOfActiveView();
    // A refusal is shown through the same dialog, so the pointer is tested even after a yes.
    if (confirm(closing.question) && closing.close)
        closing.close();
}

void closeDiagram()
{
    Interaction& interaction = shell().interaction();
    const std::optional<DocSlotId> slot = currentTabSlot();
    // Only No goes on. Yes and Cancel both leave the diagram open, and nothing is saved here.
    if (!slot || (settings().sys1Flags.has(Sys1::AskBeforeClosing) &&
                  askYesNoCancel("Save File", "Do you need to save this file before closing?") != Answer::No))
        return;
    endElementEdit();
    interaction.cancelPending();
    // These rows belong to the diagram that is about to go; kept, they would point at rows of
    // whichever diagram is expanded next.
    interaction.curElement = interaction.hover.element = interaction.menuElement = noRow;
    shell().panelState().selection.hovered = noRow;

    if (*slot == documents().shown) {
        // The path is copied because it is still needed after the document has been removed.
        const std::string path = documents().current().path;
        documents().remove(std::string(documents().name(*slot)));
        reloadIfVenue(path);
    } else {
        documents().removeUserSlot(*slot); // a stand-in holds no tree, only its slot goes
    }
    rebuildOpenDocList();
    // The same slot number stays current unless it was the last. If the tabs were 5 to 7 and
    // userEnd is now 7, closing 7 shows 6, while closing 5 stays at 5.
    documents().shown = documents().lastTab = std::min(*slot, documents().userEnd - 1);
    shell().command(Cmd::ShowDiagram);
}

} // namespace tavrik
