/*
 * Writes documents, sheets and the spreadsheet overlay to files that the user names. `saveAs` ends
 * an open element edit, then picks the saver by file kind: text windows are sent a save command,
 * while diagrams and sheets are written by the functions here. The savers that return a bool give
 * false on cancel as well as on a failed write. The functions that offer to save build on this,
 * and their result tells whether the caller may go on. Sheet saving works on the current sheet, so
 * a slot is shown before it is saved.
 */
#include "data/view/save_as.h"

#include "data/data_slots.h"
#include "data/python_file.h"
#include "data/python_to_sheet.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"
#include "diagrams/doc_loaders.h"
#include "diagrams/element_edit.h"
#include "diagrams/maps_index.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/file_output.h"
#include "elements/messages.h"
#include "elements/writers.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/commands.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/interaction.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/prompts.h"

#include <filesystem>
#include <functional>

namespace tavrik {
namespace {

void showSheet(DataSlotId slot)
{
    openDataSlot(dataSlots()[slot].name);
    shell().showPane(Pane::Sheet);
}

std::optional<std::string> askXmlFile(std::string start)
{
    return shell().askSaveFile(
        {"Save As XML", "XML (*.xml *.xsl *.bnf *.c *.cpp *.html *.htm);;All (*)", std::move(start), "xml"});
}

/// The document's own file; for one that came with the program, its name in the current folder.
std::string proposedDiagramFile()
{
    const std::string folder =
        shownView() == ViewKind::Mimic ? joinPath(folders().szDataRoot, "Automatons") : folders().szPath;
    // Documents from `webPageDocSlot` on are proposed without a path, so the dialog starts with
    // the folder alone.
    std::string path = documents().shown < webPageDocSlot ? documents().current().path : "";
    if (path.empty())
        return folder;
    // With the program in /opt/app and the folder /home/u, /opt/app/maps/a.xml gives
    // /home/u/a.xml.
    if (path.starts_with(folders().szInstallDir))
        path = joinPath(folder, fileNameOf(path));
    // A grammar is proposed without its ending, since what gets written is XML: /home/u/expr.bnf
    // gives /home/u/expr.
    return extensionOf(path) == ".bnf" ? joinPath(folderOf(path), stemOf(path)) : path;
}

/// The fixed documents keep their names, by which the views find them.
void renameCurrentDocument(const std::string& path)
{
    // To be called only after the file has been written, because it marks the journal as saved.
    // The name changes only if `findDocument` knows no document of that name yet; the path and the
    // saved mark are set in any case.
    DocSlot& document = documents().current();
    if (documents().shown < webPageDocSlot && !findDocument(path)) {
        setLine(documents().root(documents().shown), path);
        document.name = path;
    }
    document.path = path;
    document.journal.markSaved();
    rebuildOpenDocList();
    shell().redraw(Pane::Diagram);
}

void saveCurrentDocument()
{
    // The view is tested before the path, so a document with ".vn." in its path that is shown in
    // the Mimic view still goes to `saveRobotXml`.
    if (shownView() == ViewKind::Mimic)
        saveRobotXml();
    else if (contains(documents().current().path, ".vn."))
        saveVenueAs();
    else
        saveDiagramAs();
}

void saveCurrentSheet()
{
    if (canvasView().has(CanvasFlag::SeriesSheet))
        refreshSheetFrame();
    savePyValueCsv(curSheetName());
}

/// The name of a kind of value that makes no CSV file; empty for the others.
std::string_view refusedTypeName(PyValueKind kind)
{
    switch (kind) {
    case PyValueKind::Tuple:
        return "tuple";
    case PyValueKind::List:
        return "list";
    case PyValueKind::Matrix:
        return "matrix";
    case PyValueKind::Series:
        return "Series";
    default:
        return {};
    }
}

/// What a sheet is saved as. The kinds of data file that Load Dataset offers beside it are not written.
constexpr std::string_view sheetFileFilter = "CSV File Format (*.csv);;TXT File Format (*.txt);;All Files (*)";

/// The name of another kind of data file, which a file of CSV text under this path would claim to be; empty for the
/// others.
std::string_view otherDataKind(std::string_view path)
{
    struct Kind {
        std::string_view extension;
        std::string_view name;
    };
    constexpr Kind kinds[] = {
        {".xls", "EXCEL"},
        {".xlsx", "EXCEL"},
        {".ods", "OpenDocument"},
        {".hdf4", "HDF"},
        {".hdf5", "HDF"},
        {".he4", "HDF"},
        {".he5", "HDF"},
        {".hdf", "HDF"},
        {".h4", "HDF"},
        {".h5", "HDF"},
        {".sql", "SQL"},
        {".json", "JSON"},
        {".htm", "HTML"},
        {".html", "HTML"},
        {".dta", "STATA"},
        {".clp", "CLIPBOARD"},
        {".sav", "SPSS"},
        {".sas", "SAS"},
        {".cdf", "Common Data Format"},
        {".dbf", "dBASE"},
    };
    // The whole ending is compared without regard to case: report.XLSX gives EXCEL, while .csv,
    // .txt and a path with no ending give nothing and are accepted.
    const std::string extension = extensionOf(path);
    for (const Kind& kind : kinds) {
        if (equalsNoCase(extension, kind.extension))
            return kind.name;
    }
    return {};
}

/// The sheet's own file when it came from one, else a file named after it in the current folder.
std::string sheetFileProposal()
{
    const DataSlot& sheet = curSheetSlot();
    // Only an absolute path to a .csv or .txt file is proposed again. A sheet named sales that
    // came from an .xls file is proposed as sales.csv in the current folder, since the old format
    // is not written.
    if (sheet.sourcePath.starts_with('/') &&
        (endsWithNoCase(sheet.sourcePath, ".csv") || endsWithNoCase(sheet.sourcePath, ".txt")))
        return sheet.sourcePath;
    return joinPath(folders().szPath, sheet.name + ".csv");
}

/// As a Pad's, the sheet's file and the caption that names it are now those of the file just written.
void followSavedFile(const std::string& path)
{
    curSheetSlot().sourcePath = path;
    if (isDatasetView(shownView()))
        shell().setFileMenu(shell().frameState().fileMenuView, true);
}

/// The question that exit asks about a changed document.
bool askToSave(const std::string& caption, const std::function<bool()>& save)
{
    const Answer answer = askYesNoCancel(caption, "The data in the control is modified. Want to save it ?");
    // No gives true without saving, Yes gives what the save returns, and Cancel gives false. A
    // save that fails or is cancelled in its file dialog thus gives false too.
    return answer == Answer::No || (answer == Answer::Yes && save());
}

} // namespace

void saveAs(FileKind kind)
{
    // This comes before the switch so that the edit has ended when the document is written.
    if (shell().interaction().edit.row && endElementEdit())
        shell().redraw(Pane::Diagram);

    switch (kind == FileKind::ActiveView ? fileKindOf(shownView()) : kind) {
    case FileKind::Pad:
    case FileKind::SqlPad:
        // For the formula editor nothing is saved.
        if (shell().frameState().activeEditor != formulaEditor)
            shell().commandTo(editorPane(shell().frameState().activeEditor), Cmd::SaveText);
        break;
    case FileKind::Dataset:
    case FileKind::DocDataset:
    case FileKind::Automaton:
        saveCurrentSheet();
        break;
    case FileKind::Diagram:
        saveCurrentDocument();
        break;
    case FileKind::Report:
        shell().commandTo(Pane::Report, Cmd::SaveRtf);
        break;
    case FileKind::Trace:
        shell().commandTo(Pane::Trace, Cmd::SaveRtf);
        break;
    case FileKind::Guide:
        shell().commandTo(Pane::Guide, Cmd::SaveRtf);
        break;
    case FileKind::HtmlPage:
        saveDiagramAs();
        break;
    case FileKind::Maps:
        saveIndexAs();
        break;
    case FileKind::Mimic:
        saveRobotXml();
        break;
    default:
        break;
    }
}

bool saveDiagramAs()
{
    const auto path = askXmlFile(proposedDiagramFile());
    if (!path)
        return false;
    // The chosen folder becomes the current one even if the write below fails. The error_code
    // overload keeps a folder that cannot be entered from throwing.
    folders().szPath = folderOf(*path);
    std::error_code ignored;
    std::filesystem::current_path(folders().szPath, ignored);

    if (!saveXml(*path, documents().slot(documents().shown)))
        return false;
    if (*path != documents().current().path)
        renameCurrentDocument(*path);
    return true;
}

bool saveRobotXml()
{
    const std::string& own = documents().slot(actorDocSlot).path;
    const auto path = askXmlFile(own.empty() ? joinPath(folders().szInstallDir, "Robots") : own);
    return path && saveXml(*path, documents().slot(documents().shown));
}

bool saveVenueAs()
{
    const std::string& own = documents().current().path;
    const auto path = shell().askSaveFile({"Save Venue File", "Venue Files (*.xml);;All (*)",
                                           own.empty() ? joinPath(folders().szDataRoot, "Venues") : own, "xml"});
    return path && saveXml(*path, documents().slot(documents().shown));
}

// The rows checked and the file proposed are those of the current sheet, while `sheetName` gives
// the Python variable, so the caller must have that sheet shown. Kinds that make no CSV and empty
// sheets are refused before the file dialog opens; the ending of the chosen path is checked after
// it.
bool savePyValueCsv(std::string_view sheetName, bool whole)
{
    const std::string variable = sheetIdentifier(sheetName);
    const PyValueKind kind = pyValueKind(variable);
    if (!refusedTypeName(kind).empty()) {
        printOutf("!Cannot save \"%s\" in CSV format.\n", refusedTypeName(kind));
        return false;
    }
    if (!sheetShowsRows(curSheetSlot().root)) {
        printOutf("!The sheet \"%s\" is empty: there is nothing to save.\n", sheetName);
        return false;
    }

    const auto path = shell().askSaveFile({"Save CSV File", std::string(sheetFileFilter), sheetFileProposal(), "csv"});
    if (!path)
        return false;
    if (const std::string_view kind = otherDataKind(*path); !kind.empty()) {
        printOutf("!Cannot save \"%s\": a sheet is saved as CSV text, which is no %s file. Give the file a name "
                  "that ends in .csv.\n",
                  *path, kind);
        return false;
    }
    bool saved = false;
    // An array is written from the Python value itself, wrapped in a DataFrame, and `whole` has no
    // effect on it; other kinds go through `exportSheetCsv`. If Python returns no text, `writeSz`
    // is not called and the result is false.
    if (kind != PyValueKind::Array) {
        saved = exportSheetCsv(*path, whole);
    } else {
        const auto csv = fetchPythonCsv("write_frame_values", fmt::format("pd.DataFrame({})", variable));
        saved = csv && writeSz(*csv, *path);
    }
    // Only a written file becomes the sheet's source; after a failure the old path stays.
    if (saved)
        followSavedFile(*path);
    return saved;
}

bool offerToSaveSheet(DataSlotId slot)
{
    // Shown before the question, so that the user sees the sheet it is about.
    showSheet(slot);
    return askToSave(dataSlots()[slot].name, [slot] { return saveSheet(slot); });
}

bool offerToSaveOverlay()
{
    shell().showPane(Pane::Sheet);
    return askToSave("Spreadsheet Overlay", saveDataset);
}

bool saveSheet(DataSlotId slot)
{
    showSheet(slot);
    return savePyValueCsv(dataSlots()[slot].name, true);
}

// Slot 0 stands for no overlay and is tested first, so `docDataset` is not asked for without one.
// An overlay takes precedence over the current sheet, and it is marked as saved only after the
// write has succeeded.
bool saveDataset()
{
    // Without an overlay, what the sheet shows is saved, such as the values that the calculator showed in it.
    const bool overlay = dataSlots().docDatasetSlot != 0 && dataSlots().docDataset().root;
    if (!overlay && !sheetShowsRows(curSheetSlot().root)) {
        printOutf("!There is no spreadsheet overlay, and the sheet \"%s\" is empty: there is nothing to save.\n",
                  curSheetName());
        return false;
    }
    const auto path = shell().askSaveFile(
        {"Save Dataset in VQZT Format", "VQZT File Format (*.vqzt);;All files (*)",
         settings().szPsst.empty() ? joinPath(folders().szDataRoot, "DataSpace") : normalPath(settings().szPsst),
         "vqzt"});
    if (!path)
        return false;
    const std::string text = overlay ? docDatasetText() : datasetsText(curSheetSlot().root);
    if (!writeSz(text, *path))
        return false;
    if (overlay)
        markOverlaySaved();
    printOutf(";\n..Save XML file: [%s]  %d bytes\n", *path, text.size());
    return true;
}

// On cancel the earlier setting stays and the result is false. The chosen path is only stored
// here, and nothing is loaded from it.
bool chooseDllPath()
{
    const auto path =
        shell().askOpenFile({"Set DLL Path/File", "DLL Files (*.dll);;All files (*)", settings().szDllPath, {}});
    if (path)
        settings().szDllPath = *path;
    return path.has_value();
}

} // namespace tavrik
