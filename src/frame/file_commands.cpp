// The commands that create, load, save and delete files whatever the active view is.

#include "automata/bnf_writer.h"
#include "data/data_slots.h"
#include "data/line_ring.h"
#include "data/view/load_file.h"
#include "data/view/save_as.h"
#include "diagrams/doc_loaders.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/file_output.h"
#include "elements/messages.h"
#include "elements/writers.h"
#include "frame/active_view.h"
#include "frame/dispatch.h"
#include "frame/view_switching.h"
#include "panels/view/close_commands.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/folders.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/prompts.h"

#include <QDir>
#include <QGuiApplication>

namespace tavrik {

namespace {

constexpr char venueFilter[] = "Venue (*.vn.xml)";

std::string venueFolder()
{
    return joinPath(folders().szDataRoot, "Venues");
}

/// Nothing when the user cancels, gives no name, or gives one that no file can have.
std::optional<std::string> askFileName(std::string_view prompt)
{
    const std::string name(trim(askText(prompt).value_or("")));
    if (name.empty())
        return std::nullopt;
    if (!isPlainFileName(name)) {
        printOutf("!\"%s\" cannot be the name of a file.\n", name);
        return std::nullopt;
    }
    return name;
}

void createDiagram(std::string_view templateName, const std::string& path)
{
    if (fileExists(path)) {
        printOutf("Files already exists: %s\n", path);
        return;
    }
    if (!roomForDocument())
        return;
    // The copy is written anew, since the install folder's files may be read-only.
    const std::string templatePath = joinPath(folders().szInstallDir, templateName);
    const auto content = readFile(templatePath);
    if (!content)
        printOutf("!Cannot read \"%s\": %s.\n", templatePath, readFailureReason());
    else if (writeSz(*content, path) && loadDiagram(path))
        showPane(Pane::Diagram);
}

void newVenueDiagram()
{
    if (const auto name = askFileName("Enter a name for the new Venue Diagram."))
        createDiagram("new.vn.xml", joinPath(venueFolder(), *name + ".vn.xml"));
}

void newOtherDiagram()
{
    if (const auto name = askFileName("Enter a name for the new Diagram."))
        createDiagram("new.tr.xml", joinPath(folders().szPath, *name + ".xml"));
}

void newDataset()
{
    if (const auto name = askFileName("Enter a name for the new Dataset."); name && openDataSlot(*name))
        showPane(Pane::Sheet);
}

void saveVenue()
{
    DocSlot& document = documents().current();
    const std::string start = document.path.empty() ? venueFolder() : document.path;
    const auto path = askSaveFile({"Save Venue", venueFilter, start, "xml"});
    if (!path)
        return;
    folders().szPath = folderOf(*path);
    QDir::setCurrent(toQString(folders().szPath));
    if (!saveXml(*path, documents().slot(documents().shown)) || *path == document.path)
        return;
    setLine(documents().root(documents().shown), *path);
    document.name = document.path = *path;
    document.journal.markSaved();
    rebuildOpenDocList();
    setFileMenu("Diagram", true);
}

void deleteVenueFile()
{
    const auto path = askOpenFile({"Delete Venue", venueFilter, venueFolder(), "vn.xml"});
    if (!path)
        return;
    if (const std::error_code error = removeFile(*path))
        printOutf("!Cannot delete \"%s\": %s\n", *path, error.message());
    else
        printOut("?Tavrik will need to restart to remove Venue.\n");
}

/// The policy stays in its own slot. A user slot with its path and no tree gives it a tab among the diagrams.
void loadPolicyDiagram()
{
    const std::string path = documents().slot(policyDocSlot).path;
    if (path.empty()) {
        printOut("!No policy is loaded.\n");
        return;
    }
    for (DocSlotId slot = documents().firstTab; slot < documents().userEnd; ++slot) {
        if (documents().slot(slot).path == path) {
            printOutf("!Only one copy of \"%s\" may be loaded at a time. Please close the current first.\n", path);
            return;
        }
    }
    if (!roomForDocument())
        return;
    DocSlot& standIn = documents().slot(documents().userEnd++) = {};
    standIn.path = path;
    rebuildOpenDocList();
    showDocument(policyDocSlot);
}

void loadVenueDiagram()
{
    const bool system = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
    loadFile(FileKind::ActiveView, system ? LoadFrom::SystemVenues : LoadFrom::Venues);
}

void loadVenueSource()
{
    if (askOpenFile({"Load Venue Source from HTML", "Plugin Files (*.html);;All (*)",
                     joinPath(folders().szInstallDir, "Venue Source"), ""}))
        shell().redraw(Pane::Diagram);
}

constexpr CommandHandler handlers[] = {
    {Cmd::NewVenueDiagram, newVenueDiagram},
    {Cmd::NewOtherDiagram, newOtherDiagram},
    {Cmd::NewDataset, newDataset},
    {Cmd::LoadFromDataSpace, [] { loadFile(FileKind::ActiveView, LoadFrom::DataSpace); }},
    {Cmd::LoadEbnf, [] { loadFile(FileKind::ActiveView, LoadFrom::Ebnf); }},
    {Cmd::LoadAutomaton, [] { loadFile(FileKind::Mimic); }},
    {Cmd::LoadMimicRtf, [] { loadFile(FileKind::Mimic, LoadFrom::Rtf); }},
    {Cmd::LoadPadRtf, [] { loadFile(FileKind::ActiveView, LoadFrom::Rtf); }},
    {Cmd::LoadVenueDiagram, loadVenueDiagram},
    {Cmd::LoadPolicyDiagram, loadPolicyDiagram},
    {Cmd::LoadVenueSource, loadVenueSource},
    {Cmd::LoadOverlay, [] { shell().commandTo(Pane::Diagram, Cmd::LoadOverlay); }},
    {Cmd::ExecuteSio, [] { shell().commandTo(Pane::Guide, Cmd::ExecuteSio); }},
    {Cmd::SaveVenue, saveVenue},
    {Cmd::SaveDiagram, [] { saveDiagramAs(); }},
    {Cmd::SaveEbnf, [] { saveBnfAs(); }},
    {Cmd::SaveOverlay, [] { shell().operations().runCommand("Save Spreadsheet Overlay As..."); }},
    {Cmd::SaveTraceLines, [] { saveTrace({}); }},
    {Cmd::SaveClipboardBitmap, [] { shell().commandTo(Pane::Trace, Cmd::SaveClipboardBitmap); }},
    {Cmd::DeleteVenueFile, deleteVenueFile},
    {Cmd::ChooseDllPath, [] { chooseDllPath(); }},
    {Cmd::DefaultDllPath, [] { settings().szDllPath = joinPath(folders().szInstallDir, "core.dll"); }},
    {Cmd::Close, closeCurrent},
};

} // namespace

std::span<const CommandHandler> fileCommands()
{
    return handlers;
}

void chooseElementFolder(NodeId node)
{
    // The current folder may be written in angle brackets.
    const std::string start = replaceAll(folders().szPath.substr(0, folders().szPath.find('>')), "<", "");
    const auto folder = askFolder("Select a directory and displayable subdirectory levels.", start);
    if (folder && isNode(node))
        setAttr(node, "id", *folder);
}

} // namespace tavrik
