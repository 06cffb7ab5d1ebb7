/*
 * Unpacks an SIO package and hands each member to the part of the program that shows its kind.
 * Both public functions go through unpackAndHandOn, which gets the user's consent by a callback
 * during unpacking and then passes the files on in their order. Report and Guide files are only
 * noted on the way: execSioFile opens them once all members are handed on, while loadSioFile
 * leaves them unopened.
 */
#include "data/view/sio_loader.h"

#include "data/csv_import.h"
#include "data/data_slots.h"
#include "data/sio_package.h"
#include "data/view/load_file.h"
#include "data/view/save_as.h"
#include "documents/document.h"
#include "documents/view/document_panes.h"
#include "documents/view/source_window.h"
#include "elements/documents.h"
#include "elements/messages.h"
#include "elements/slot_table.h"
#include "panels/venue_entries.h"
#include "panels/venue_files.h"
#include "panels/view/panel_commands.h"
#include "panels/view/venue_menus.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "shell/commands.h"
#include "shell/folders.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"

#include <QGuiApplication>

#include <algorithm>

namespace tavrik {
namespace {

void handToPad(const SioFile& file)
{
    const int editor = leadingInt(file.entry.argument);
    // The file name and caption change only if the editor took the text, and never for the formula
    // editor. A file that cannot be read counts as empty text.
    if (editorWindow(editor).loadSource(file.path, readFile(file.path).value_or("")) && editor != formulaEditor) {
        settings().padFileName.at(editor) = file.path;
        editorWindow(editor).refreshCaption();
    }
}

VenueMenuItem& venueItemFor(const std::string& path)
{
    // Paths are compared exactly, so a venue loaded again reuses its item instead of appearing
    // twice.
    const auto item = std::find_if(venueFiles.begin(), venueFiles.end(),
                                   [&path](const VenueMenuItem& known) { return known.path == path; });
    return item != venueFiles.end() ? *item : venueFiles.emplace_back(VenueMenuItem{path, sheetNameOf(path)});
}

/// The venue joins the VENUE menu; with a panel named, it is also loaded and that panel opened.
void handToVenues(const SioFile& file)
{
    VenueMenuItem& item = venueItemFor(file.path);
    const std::string& argument = file.entry.argument;
    // The panel's name runs from the first letter to the end: "3, Tools" gives "Tools", and "12"
    // gives none. The character is taken as unsigned because isalpha is undefined for negative
    // values.
    const std::string panel(
        std::find_if(argument.begin(), argument.end(), [](unsigned char c) { return std::isalpha(c); }),
        argument.end());
    if (panel.empty())
        return;
    // Loading comes before the search below, which needs the venue's document and its panel
    // entries.
    item.checked = loadVenueFile(file.path);
    rebuildVenueMenus();
    // By its own venue's entries, since a venue's name may hold blanks, commas or slashes that a panel's address
    // cannot, and another venue may have a panel of the same caption.
    const NodeId root = findDocument(file.path);
    const SlotRow& paths = slotRow(menuPathSlot);
    // A venue without a document skips the loop and falls through to the message. The smaller of
    // the two limits keeps the index inside both tables.
    for (int entry = 1; root != noNode && entry < std::min(paths.count(), venueEntryLimit); ++entry) {
        const VenueEntry& item = venueEntries.entries[entry];
        // The slash makes the whole last part match: "Tools" finds "Main/Tools" but not
        // "Main/MyTools".
        if (item.menuItem != noNode && item.root == root && paths.text(entry).ends_with("/" + panel)) {
            showMenu(item.menuItem, entry);
            return;
        }
    }
    printOutf("!The venue %s has no panel \"%s\" to open.\n", item.name, panel);
}

/// The Report and Guide files that a package carried.
struct PackageDocuments {
    std::string report;
    std::string guide;
};

void handOn(const SioFile& file, PackageDocuments& carried)
{
    switch (file.entry.kind) {
    case SioKind::Pad:
        return handToPad(file);
    case SioKind::Venue:
        return handToVenues(file);
    case SioKind::Sheet: {
        // Records whether openCsvFile called back to finish the writing, so that it is finished
        // exactly once: there, or below if the callback never ran.
        bool isAsked = false;
        const auto written = [&file, &isAsked] {
            isAsked = true;
            return finishWriting(file);
        };
        // While a write is pending, the sheet is opened from the data in memory; otherwise it is
        // read from the file. The callback refers to locals of this case, so it must not be kept
        // after the call.
        const bool isOpened =
            file.writing.valid() ? openCsvFile(file.path, file.data, written, file.rows.get()) : openCsvFile(file.path);
        if (!isAsked)
            finishWriting(file);
        if (isOpened)
            shell().command(Cmd::ShowSheets);
        return;
    }
    case SioKind::Report:
        // If a package holds several reports, the last one wins. The same goes for guides.
        carried.report = file.path;
        shell().setFileMenu("Report", true);
        return;
    case SioKind::Guide:
        carried.guide = file.path;
        shell().setFileMenu("Guide", true);
        return;
    case SioKind::File:
        // A plain file needs nothing more than to have been unpacked.
        return;
    }
}

/// The documents whose text the members would replace.
std::vector<Pane> panesReplacedBy(const std::vector<SioEntry>& members)
{
    // Two members for the same editor list its pane twice; repeats are not removed here.
    std::vector<Pane> panes;
    for (const SioEntry& member : members) {
        if (member.kind == SioKind::Pad)
            panes.push_back(editorPane(leadingInt(member.argument)));
        else if (member.kind == SioKind::Report)
            panes.push_back(Pane::Report);
        else if (member.kind == SioKind::Guide)
            panes.push_back(Pane::Guide);
    }
    return panes;
}

/// The sheets of the same names as the package's datasets, where the user has edited cells.
std::vector<DataSlotId> editedSheetsReplacedBy(const std::vector<SioEntry>& members)
{
    std::vector<DataSlotId> sheets;
    for (const SioEntry& member : members) {
        const DataSlotId slot = member.kind == SioKind::Sheet ? findDataSlot(member.path) : noDataSlot;
        // Two members can match the same slot, and the check for repeats keeps the user from being
        // asked about it twice. Sheets without edits are left out, as replacing them loses no
        // work.
        if (slot && isSheetEdited(slot) && !std::ranges::count(sheets, slot))
            sheets.push_back(slot);
    }
    return sheets;
}

ChangedWork changedSheet(DataSlotId slot)
{
    // The lambdas copy the slot's id because they are run after this function has returned.
    return {"the sheet " + dataSlots()[slot].name, [slot] { return offerToSaveSheet(slot); },
            [slot] { return saveSheet(slot); }};
}

/// Asks once about all the documents and sheets that the package replaces, before it writes anything.
bool unpackAndHandOn(const std::string& path, ReplaceConsent& consent, PackageDocuments& carried)
{
    // Filled by approve and read by the replace question below. Both hold it by reference, so it
    // is declared ahead of them.
    std::vector<DataSlotId> agreedSheets;
    const auto approve = [&consent, &agreedSheets](const std::vector<SioEntry>& members) {
        agreedSheets = editedSheetsReplacedBy(members);
        std::vector<ChangedWork> sheets;
        std::ranges::transform(agreedSheets, std::back_inserter(sheets), changedSheet);
        return consent.ask(panesReplacedBy(members), std::move(sheets));
    };
    // Holds for this function only. A sheet already agreed to is replaced without a second
    // question, while another edited sheet still brings up the offer to save.
    const ScopedValue sheetQuestion(dataSlots().confirmReplace, [&agreedSheets](DataSlotId slot) {
        return std::ranges::count(agreedSheets, slot) > 0 || offerToSaveSheet(slot);
    });
    // No value means that nothing is handed on and the caller gets false. A package with no
    // members still counts as a success.
    const auto files = unpackSioFile(path, approve);
    if (files)
        for (const SioFile& file : *files)
            handOn(file, carried);
    return files.has_value();
}

std::optional<std::string> askPackage()
{
    // Holding Ctrl while the command runs starts the file question in the installed SIO folder
    // instead of the user's data folder.
    const bool installed = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    return shell().askOpenFile({"Execute SIO File",
                                std::string(sioFileFilter),
                                joinPath(installed ? folders().szInstallDir : folders().szDataRoot, "SIO"),
                                {}});
}

} // namespace

bool loadSioFile(const std::string& path)
{
    ReplaceConsent consent;
    // Filled during the load but not used afterwards: the Report and Guide menus are switched on,
    // and the files stay closed.
    PackageDocuments carried;
    return unpackAndHandOn(path, consent, carried);
}

bool execSioFile(Document* document, const std::string& path)
{
    // An empty path means that the user is asked; a cancelled question leaves no value and ends
    // the call below.
    const auto package = path.empty() ? askPackage() : normalPath(path);
    ReplaceConsent consent;
    PackageDocuments carried;
    if (!package || !unpackAndHandOn(*package, consent, carried))
        return false;
    // The document is optional, and it is moved only after the package was unpacked, so a refusal
    // leaves it where it was.
    if (document)
        document->moveToEnd();
    // An empty path means that the package carried no such file, and the pane then keeps what it
    // shows.
    if (!carried.report.empty())
        shell().commandTo(Pane::Report, Cmd::OpenRtf, carried.report);
    if (!carried.guide.empty())
        shell().commandTo(Pane::Guide, Cmd::OpenRtf, carried.guide);
    return true;
}

} // namespace tavrik
