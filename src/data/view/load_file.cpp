#include "data/view/load_file.h"

#include "data/csv_import.h"
#include "diagrams/depend_file.h"
#include "diagrams/doc_loaders.h"
#include "diagrams/maps_index.h"
#include "panels/venue_files.h"
#include "panels/view/venue_menus.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/commands.h"
#include "shell/folders.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"

#include <fmt/format.h>

#include <algorithm>

namespace tavrik {
namespace {

// The dialog

struct Filter {
    std::string_view word;
    std::string_view list;
};

constexpr Filter fixedFilters[] = {
    {"rtf", "Rich Text Format (*.rtf);;All Files (*)"},
    {"csv", "CSV File Format (*.csv);;EXCEL File Format (*.xls);;"
            "Hierarchical Data Format (*.hdf4 *.hdf5 *.he4 *.he5 *.hdf *.h4 *.h5);;SQL File Format (*.sql);;"
            "JSON File Format (*.json);;HTML (*.htm *.html);;STATA File Format (*.dta);;"
            "CLIPBOARD File Format (*.clp);;SPSS File Format (*.sav);;SAS File Format (*.sas);;"
            "Common Data Format (*.cdf);;dBASE Table File Format (*.dbf);;TXT File Format (*.txt);;All Files (*)"},
    {"py", "Python Files (*.py);;SQL Files (*.sql);;All files (*)"},
    {"ebnf", "Syntax (*.bnf *.ebnf);;All (*)"},
    {"vn.xml", "Venue Files (*.vn.xml);;All (*)"},
};

struct KindFilter {
    FileKind kind;
    std::string_view word;
};

constexpr KindFilter kindFilters[] = {
    {FileKind::Pad, "py"},         {FileKind::Dataset, "csv"},  {FileKind::Spreadsheet, "csv"},
    {FileKind::DocDataset, "csv"}, {FileKind::Diagram, "xml"},  {FileKind::Grammar, "ebnf"},
    {FileKind::Report, "rtf"},     {FileKind::Trace, "rtf"},    {FileKind::Guide, "rtf"},
    {FileKind::HtmlPage, "html"},  {FileKind::Maps, "xml"},     {FileKind::Automaton, "csv"},
    {FileKind::Mimic, "xml"},      {FileKind::Package, "sio"},  {FileKind::SqlPad, "sql"},
    {FileKind::Depend, "py"},      {FileKind::Panel, "vn.xml"}, {FileKind::Formula, "py"},
};

std::string_view filterWordFor(FileKind kind, LoadFrom from)
{
    if (from == LoadFrom::Rtf)
        return "rtf";
    if (kind == FileKind::Diagram && from == LoadFrom::Ebnf)
        return "ebnf";
    for (const KindFilter& filter : kindFilters) {
        if (filter.kind == kind)
            return filter.word;
    }
    return "vqzt";
}

/// The setting that holds the folder for such files.
std::string* folderSetting(LoadFrom from)
{
    switch (from) {
    case LoadFrom::LastPad:
        return &settings().szPAD;
    case LoadFrom::LastCsv:
        return &settings().szCSV;
    case LoadFrom::LastXml:
    case LoadFrom::Ebnf:
        return &settings().szXML;
    case LoadFrom::LastRtf:
    case LoadFrom::Rtf:
        return &settings().szRTF;
    default:
        return nullptr;
    }
}

std::string startFolder(FileKind kind, LoadFrom from)
{
    if (kind == FileKind::Maps || kind == FileKind::Mimic)
        return joinPath(folders().szDataRoot, "Automatons");
    if (from == LoadFrom::Venues || from == LoadFrom::SystemVenues)
        return joinPath(from == LoadFrom::Venues ? folders().szDataRoot : folders().szInstallDir, "Venues");
    if (from == LoadFrom::DataSpace || kind == FileKind::Grammar ||
        (kind == FileKind::Diagram && from != LoadFrom::Ebnf))
        return joinPath(folders().szDataRoot, "DataSpace");
    if (from == LoadFrom::Guides)
        return joinPath(folders().szDataRoot, "Guides");
    const std::string* const setting = folderSetting(from);
    return setting && !setting->empty() ? normalPath(*setting) : folders().szPath;
}

// The loaders, by extension

void showDiagramAfter(bool isLoaded)
{
    if (isLoaded)
        shell().command(Cmd::ShowDiagram);
}

void openPython(FileKind kind, const std::string& path)
{
    if (kind != FileKind::Depend) {
        isSqlPad(shell().frameState().activeEditor) ? loadSqlPad(path) : loadTextPad(path);
    } else if (loadPyForDepend(path)) {
        shell().frameState().dependTitle = path;
        shell().setFileMenu("Depend", true);
    }
}

void openDiagram(const std::string& path)
{
    const bool isLoaded = loadDiagram(path);
    // The diagram's tree takes the place of a loaded venue's, whose menus and named panels point into it.
    const std::string folder = folderOf(folderOf(path));
    if (fileNameOf(path).starts_with('~') && fileNameOf(folderOf(path)) == "Venues" && isLoaded)
        loadVenueList(folder, stemOf(path));
    if (isLoaded && std::any_of(venueFiles.begin(), venueFiles.end(),
                                [&path](const VenueMenuItem& item) { return item.checked && item.path == path; }))
        rebuildVenueMenus();
    showDiagramAfter(isLoaded);
}

void openDatasetFile(FileKind kind, const std::string& path)
{
    if (kind == FileKind::Maps) {
        loadMaps(path);
    } else if (kind == FileKind::Overlay) {
        insertElemFile(path);
        shell().command(Cmd::ShowSheets);
    } else {
        openDiagram(path);
    }
}

void openElementFile(FileKind kind, const std::string& path)
{
    if (kind == FileKind::Mimic)
        loadActor(path);
    else if (kind == FileKind::Maps)
        loadMaps(path);
    else
        openDiagram(path);
}

void openRichText(FileKind kind, const std::string& path)
{
    if (kind == FileKind::Mimic || kind == FileKind::Package)
        loadActorRtf(path);
    else
        loadRtfDoc(path);
}

void openSql(FileKind, const std::string& path)
{
    loadSqlPad(path);
}

void openPage(FileKind, const std::string& path)
{
    showDiagramAfter(loadHtmlDoc(path));
}

void openGrammar(FileKind, const std::string& path)
{
    showDiagramAfter(loadBnfDoc(path));
}

void openData(FileKind, const std::string& path)
{
    importSheet(path, extensionOf(path));
    shell().command(Cmd::ShowSheets);
}

struct Loader {
    std::string_view extension;
    void (*open)(FileKind, const std::string&);
};

constexpr Loader loaders[] = {
    {".py", openPython},    {".vqzt", openDatasetFile}, {".xml", openElementFile}, {".xsl", openElementFile},
    {".rtf", openRichText}, {".sql", openSql},          {".htm", openPage},        {".html", openPage},
    {".php", openPage},     {".bnf", openGrammar},      {".ebnf", openGrammar},
};

void openByExtension(FileKind kind, const std::string& path)
{
    for (const Loader& loader : loaders) {
        if (loader.extension == extensionOf(path))
            return loader.open(kind, path);
    }
    openData(kind, path);
}

} // namespace

FileKind fileKindOf(ViewKind view)
{
    switch (view) {
    case ViewKind::None:
        return FileKind::ActiveView;
    case ViewKind::Pad:
        return FileKind::Pad;
    case ViewKind::RecentDataset:
        return FileKind::Dataset;
    case ViewKind::Diagram:
        return FileKind::Diagram;
    case ViewKind::Report:
        return FileKind::Report;
    case ViewKind::Trace:
        return FileKind::Trace;
    case ViewKind::Dataset:
        return FileKind::DocDataset;
    case ViewKind::Maps:
        return FileKind::Maps;
    case ViewKind::Automaton:
        return FileKind::Automaton;
    case ViewKind::Mimic:
        return FileKind::Mimic;
    case ViewKind::Policy:
        return FileKind::Package; // the Policy view reads and writes packages
    case ViewKind::SqlPad:
        return FileKind::SqlPad;
    case ViewKind::Depend:
        return FileKind::Depend;
    case ViewKind::Guide:
        return FileKind::Guide;
    case ViewKind::Panel:
        return FileKind::Panel;
    case ViewKind::Formula:
        return FileKind::Formula;
    }
    return FileKind::ActiveView;
}

bool loadFile(FileKind kind, LoadFrom from, const std::string& path)
{
    if (kind == FileKind::ActiveView)
        kind = fileKindOf(shownView());

    std::string file = path;
    if (!contains(path, ".")) {
        if ((kind == FileKind::Diagram || kind == FileKind::Mimic) && !roomForDocument())
            return true;
        const auto chosen =
            shell().askOpenFile({"Load File", fileFilterFor(filterWordFor(kind, from)), startFolder(kind, from), {}});
        if (!chosen)
            return false;
        file = *chosen;
    }
    if (std::string* const setting = folderSetting(from); setting && from != LoadFrom::Rtf)
        *setting = folders().szPath;
    openByExtension(kind, normalPath(trimRight(file, " ")));
    return true;
}

std::string fileFilterFor(std::string_view word)
{
    for (const Filter& filter : fixedFilters) {
        if (filter.word == word)
            return std::string(filter.list);
    }

    // Python prints 'description\x00patterns\x00...'.
    const std::string reply = replaceAll(evalQuery(fmt::format("tr_ext_{}\n", word)), "\\x00", "\n");
    const std::vector<std::string_view> texts = splitLines(trim(reply, "'\r\n"));
    std::vector<std::string> entries;
    for (std::size_t i = 0; i + 1 < texts.size(); i += 2) {
        const std::string patterns = replaceAll(replaceAll(texts[i + 1], "*.*", "*"), ";", " ");
        entries.push_back(fmt::format("{} ({})", trim(texts[i].substr(0, texts[i].find('('))), trim(patterns)));
    }
    return entries.empty() ? "All Files (*)" : join(entries, ";;");
}

} // namespace tavrik
