/*
 * Brings the program back to the state of its last exit, and rescues unsaved work when the display
 * is lost. runStartup is one fixed sequence: settings and folders, the frame, sheets and
 * documents, Python, venues, diagrams, panels and pads, and at the end samples, a package or the
 * restored views. The steps share the settings, from which they read paths and reopen lists and in
 * which they correct entries that no longer hold. keepWorkOfALostDisplay writes into a dated
 * folder with a list of its files, and a later run of the sequence reports that list.
 */
#include "frame/startup.h"

#include "data/csv_import.h"
#include "data/data_slots.h"
#include "data/recent_files.h"
#include "data/sheet_to_python.h"
#include "data/view/load_file.h"
#include "diagrams/doc_loaders.h"
#include "documents/view/document_panes.h"
#include "documents/view/guide_window.h"
#include "documents/view/pad_window.h"
#include "documents/view/report_window.h"
#include "elements/documents.h"
#include "elements/messages.h"
#include "elements/slot_table.h"
#include "elements/variables.h"
#include "frame/data_root.h"
#include "frame/frame.h"
#include "frame/init_app.h"
#include "frame/menu_bar.h"
#include "frame/pane_area.h"
#include "frame/view_switching.h"
#include "panels/panel_table.h"
#include "panels/venue_files.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "pylink/interpreters.h"
#include "shell/folders.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/views.h"

#include <QCoreApplication>
#include <QDir>

#include <array>
#include <ctime>

namespace tavrik {

namespace {

/// Where an end that could not ask keeps what the user had not saved: a folder for each such end, named for its time,
/// with the list of its files, which the next start names and then removes.
constexpr std::string_view keptWorkFolder = "Recovered";
constexpr std::string_view keptWorkList = "kept.txt";

/// Names what an end that could not ask kept, once.
void sayWhatWasKept()
{
    const std::string folder = joinPath(folders().szDataRoot, keptWorkFolder);
    for (const std::string& end : listFolders(folder)) {
        const std::string list = joinPath(joinPath(folder, end), keptWorkList);
        const auto kept = readFile(list);
        // A folder without a list was either reported by an earlier start or never received one.
        // Removing the list after the report is what keeps the message from coming back; the kept
        // files themselves stay.
        if (!kept)
            continue;
        for (const std::string_view path : splitLines(*kept))
            printOutf("!The session of %s ended when its display went away, and what it had not saved is kept in "
                      "\"%s\".\n",
                      end, path);
        (void)removeFile(list);
    }
}

constexpr std::string_view policyFileName = "~policy.vn.xml";
/// A policy file of this size or less holds no element.
constexpr std::uint64_t emptyPolicySize = 10;

// The index is the pad number, so pad 0 gets the first file. Pads beyond the third start empty.
constexpr std::array<std::string_view, 3> firstPadFiles{"poe.py", "poe.rtf", "poe.sql"};
// Has to stay the index of the .sql file above, since reopenPads sets that pad's language by this
// number.
constexpr int firstSqlPad = 2;

// Asked in reopenPads and again near the end of runStartup, so closeState has to keep its loaded
// value until then.
bool isFirstStart()
{
    return settings().closeState == 0;
}

std::string dataPath(std::string_view folder, std::string_view name)
{
    return joinPath(joinPath(folders().szDataRoot, folder), name);
}

/// The files of a reopen list that still exist.
std::vector<std::string> existingFiles(std::string_view list)
{
    // A missing file drops out without a message. The lists saved at exit are built from what is
    // open, so it is also gone from the next one.
    std::vector<std::string> paths;
    for (const std::string_view item : splitItems(list, ';'))
        if (std::string path = normalPath(item); !item.empty() && fileExists(path))
            paths.push_back(std::move(path));
    return paths;
}

void enterCurrentFolder()
{
    // If the folder no longer exists, the data root takes its place. The setting is changed along
    // with it, so that code reading szPath and the process agree on the current folder.
    if (!QDir::setCurrent(toQString(folders().szPath))) {
        folders().szPath = folders().szDataRoot;
        QDir::setCurrent(toQString(folders().szPath));
    }
}

void showFrame()
{
    mainFrame().menus().buildSioMenu();
    mainFrame().menus().buildGuideMenu();
    mainFrame().restoreFramePlacement();
    mainFrame().panes().layoutPanes();
    showPane(Pane::Pad0);
    // Lets the frame paint before the long reopening begins. Clicks and keys are held back rather
    // than lost, since the things they would act on are not loaded yet.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

/// Each picture becomes a variable that holds its number in the list, counted from 1.
void listBitmaps()
{
    SlotRow& names = slotRow(bitmapNameSlot);
    for (const std::string& name : listFiles(dataPath("DataSpace", "Bitmaps"), ".bmp")) {
        names.appendText(name);
        // The count is read after the name is appended, so in an empty row the first picture gets
        // 1. Setting the variable first would make the numbers one too small.
        setVariable(name, std::to_string(names.count()));
    }
}

void reopenSheets()
{
    // These two never appear in the saved list of data files, because openDataFiles leaves them
    // out, so they are opened by name.
    openDataSlot(tableSheetName);
    openDataSlot(seriesSheetName);
    for (const std::string& path : existingFiles(settings().szDataFiles))
        reopenCsvFile(path);
    showPane(Pane::Sheet);
}

void reopenDocument(DocumentWindow& window, ViewKind kind, std::string& path)
{
    // The view kind holds only while the file is loaded; the earlier value returns when the
    // function ends.
    const ScopedValue asView(mainFrame().state().viewKind, kind);
    if (fileExists(normalPath(path)))
        window.openRtfFile(normalPath(path));
    else
        path.clear();
}

void loadSystemVenues()
{
    // The menu takes in the venues of both folders before it is built. The venue files of the data
    // root are loaded later, in loadPolicyVenue.
    fillVenueMenu(folders().szInstallDir);
    fillVenueMenu(folders().szDataRoot);
    mainFrame().menus().buildVenueMenu();
    loadVenueFolder(folders().szInstallDir, VenueSet::System);
    for (const std::string& path : listVenueFiles(folders().szInstallDir, VenueSet::System))
        loadVenueList(folders().szInstallDir, stemOf(path));
}

void reopenPanels()
{
    // The list is taken out of the settings before the first panel opens, so the loop runs over
    // its own copy and a second call would find nothing to reopen.
    for (const std::string& menuPath : std::exchange(settings().panelsToReopen, {}))
        if (!menuPath.empty())
            shell().operations().selectByName("@" + menuPath);
}

void reopenDiagrams()
{
    // The policy file is passed over because loadPolicyVenue handles it on its own.
    for (const std::string& path : existingFiles(settings().szDiagFiles))
        if (!contains(path, policyFileName))
            loadFile(FileKind::Diagram, LoadFrom::CurrentFolder, path);
}

void buildDataFrames()
{
    showPane(Pane::Sheet);
    buildSheetFrames();
}

void loadPad(int pad, const std::string& path)
{
    // The loaders are given no pad number, so the pad they are meant for is brought to the front
    // first.
    showPane(editorPane(pad));
    if (extensionOf(path) == ".rtf")
        loadRtfDoc(path);
    else
        loadPadSource(path);

    // Marked after the load, since filling the document changes it; otherwise a file that was only
    // opened would count as unsaved work.
    Document& text = views().pads.at(pad)->doc();
    text.markPristine();
    text.moveToEnd();
}

void reopenPads()
{
    // Runs from the last pad to the first because loadPad brings each loaded pad to the front,
    // which leaves the lowest one showing.
    for (int pad = padCount - 1; pad >= 0; --pad) {
        std::string path = settings().padFilePath.at(pad);
        // A pad that already has a path keeps it even on the first start. The sample's path goes
        // only into the local copy, not into the settings here.
        if (path.empty() && isFirstStart() && pad < std::ssize(firstPadFiles)) {
            path = dataPath("DataSpace", firstPadFiles.at(pad));
            if (pad == firstSqlPad)
                settings().padLang.at(pad) = "SQL";
        }
        // Comes after the language is set, and also runs for pads without a file.
        views().pads.at(pad)->recolorPad();
        if (!path.empty() && fileExists(normalPath(path)))
            loadPad(pad, normalPath(path));
    }
}

void loadPolicyVenue()
{
    const std::string path = dataPath("Venues", policyFileName);
    // A missing file counts as size 0 and is filled from the copy in the data root. A policy that
    // already has content is not overwritten.
    if (fileSize(path).value_or(0) == 0)
        if (const std::error_code error = copyFile(joinPath(folders().szDataRoot, policyFileName), path))
            printOutf("!Cannot create \"%s\": %s\n", path, error.message());
    // The size is read again because the copy may just have been made. A file of 10 bytes is
    // passed over and one of 11 is loaded.
    if (fileSize(path).value_or(0) > emptyPolicySize)
        loadPolicy(path);
    loadVenueFolder(folders().szDataRoot, VenueSet::System);
    loadVenueList(folders().szDataRoot, stemOf(policyFileName));
}

void openSamples()
{
    // The first start has no folders of earlier saves to go by, so these four begin at the current
    // folder.
    settings().szPAD = settings().szCSV = settings().szXML = settings().szRTF = folders().szPath;
    if (const std::string venue = dataPath("Venues", "sample.vn.xml"); fileExists(venue))
        loadFile(FileKind::Diagram, LoadFrom::CurrentFolder, venue);
    if (const std::string package = dataPath("SIO", "new.sio"); fileExists(package))
        runPackage(package);
    showPane(Pane::Pad0);
}

void restoreViews()
{
    // Two panes are shown. This chain picks the first that has something to show, in the order
    // sheets, report, diagrams, guide; the last call then adds a panel or, without panels, the
    // editor used last.
    if (!existingFiles(settings().szDataFiles).empty())
        showPane(Pane::Sheet);
    else if (!settings().szReportFile.empty())
        showPane(Pane::Report);
    else if (documents().firstTab < documents().userEnd)
        showPane(Pane::Diagram);
    else if (!settings().guideRtfPath.empty())
        showPane(Pane::Guide);
    showPane(panelCount > 0 ? Pane::Panel : editorPane(mainFrame().state().lastTool.editor));
}

/// The folders where the user saved last, those of the files that this start reopens or that Recent Files lists, and
/// that of the system venues, which the settings name.
void sweepUnfinishedSaves()
{
    const Settings& saved = settings();
    std::vector<std::string> swept{
        saved.folders.szPath, saved.szPAD,  saved.szCSV,  saved.szXML,
        saved.szRTF,          saved.szVQZT, saved.szPsst, joinPath(saved.folders.szInstallDir, "Venues")};
    const auto addFolderOf = [&swept](std::string_view file) {
        if (!file.empty())
            swept.push_back(folderOf(normalPath(file)));
    };
    for (const std::string& path : saved.padFilePath)
        addFolderOf(path);
    for (const std::string_view list : {saved.szDiagFiles, saved.szDataFiles})
        for (const std::string_view path : splitItems(list, ';'))
            addFolderOf(path);
    for (const std::string_view path : {saved.szReportFile, saved.guideRtfPath, saved.traceRtfPath})
        addFolderOf(path);
    for (const RecentFile& recent : recentList)
        addFolderOf(recent.path);
    // The same folder can be in the list several times, for example when two recent files lie side
    // by side.
    removeUnfinishedSaves(std::move(swept));
}

} // namespace

// The order of the steps matters. initApp has to come before anything that reads the settings, and
// the frame has to stand before panes are shown and files are opened in them.
void runStartup(const std::string& package)
{
    removeUnfinishedSavesInDataRoot();
    initApp();
    // Has to run before the reopening steps, since reopenDocument may clear the report and guide
    // paths whose folders are swept here.
    sweepUnfinishedSaves();
    loadSystemDocuments();
    enterCurrentFolder();
    showFrame();

    listBitmaps();
    reopenSheets();
    reopenDocument(*views().report, ViewKind::Report, settings().szReportFile);
    reopenDocument(*views().guide, ViewKind::Guide, settings().guideRtfPath);

    // Without Python the files are reopened all the same, or the next exit would forget them.
    mainFrame().state().startupDone = true;
    const bool pythonRuns = startPythonLink();
    if (!pythonRuns)
        printOut("!There was a problem starting Python.\n");

    shell().showNotice("Loading Venues");
    loadSystemVenues();
    reopenDiagrams();
    reopenPanels(); // after the diagrams, since loading a venue as a diagram replaces its nodes
    shell().showNotice("Loading Data Sets");
    if (pythonRuns)
        buildDataFrames();
    else
        forgetReopenedFrames();
    reopenPads();
    loadPolicyVenue();
    shell().showNotice({});
    sayWhatWasKept();

    // The three endings exclude each other: a first start shows the samples and ignores the
    // package, and a package takes the place of the restored views and of the pending automatic
    // run.
    if (isFirstStart()) {
        openSamples();
    } else if (!package.empty()) {
        runPackage(package);
    } else {
        restoreViews();
        if (pythonRuns)
            views().guide->runPendingAutoRun();
    }
    guideDocument().moveToStart();
}

void keepWorkOfALostDisplay()
{
    // An orderly end has taken the frame down first.
    if (!views().frame || folders().szDataRoot.empty())
        return;
    const std::time_t now = std::time(nullptr);
    std::array<char, 32> stamp{};
    // The time is written with dots because Windows does not allow a colon in a file name.
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d %H.%M.%S", std::localtime(&now));
    const std::string folder = joinPath(joinPath(folders().szDataRoot, keptWorkFolder), stamp.data());
    // The folder must exist before keepChangedWork can write into it. If it cannot be made,
    // nothing is kept.
    if (makeFolders(folder))
        return;
    const std::vector<std::string> kept = keepChangedWork(folder);
    // One path to a line, as sayWhatWasKept reads it. When nothing had changed no list is written,
    // and the next start passes over the empty folder.
    if (!kept.empty())
        (void)writeFileAtomic(joinPath(folder, keptWorkList), join(kept, "\n") + "\n");
}

} // namespace tavrik
