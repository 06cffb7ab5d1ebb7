// The loaders of data files, Pad texts, rich text and venues.

#include "data/csv_import.h"
#include "data/csv_records.h"
#include "data/data_slots.h"
#include "data/python_file.h"
#include "data/python_to_sheet.h"
#include "data/recent_files.h"
#include "data/view/load_file.h"
#include "data/view/save_as.h"
#include "documents/view/document_panes.h"
#include "documents/view/pad_window.h"
#include "documents/view/source_window.h"
#include "elements/data_row.h"
#include "elements/journal.h"
#include "elements/messages.h"
#include "elements/readers.h"
#include "panels/venue_files.h"
#include "panels/view/panel_commands.h"
#include "panels/view/venue_menus.h"
#include "platform/files.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/interpreters.h"
#include "pylink/python_literal.h"
#include "shell/commands.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

#include <algorithm>
#include <set>

namespace tavrik {
namespace {

/// Python would wait for ever on a named pipe, and read a device without end.
bool isOrdinaryFile(const std::string& path, std::string_view what)
{
    if (fileExists(path))
        return true;
    printOutf("!Cannot read the %s \"%s\": %s.\n", what, path,
              folderExists(path) ? "it is a folder" : "there is no ordinary file of that name");
    return false;
}

void importWorkbook(const std::string& path)
{
    if (!isOrdinaryFile(path, "workbook"))
        return;
    const auto names = fetchPythonCsv("write_table", fmt::format("tr_n_xls({})", pythonLiteral(path)));
    if (!names) {
        printOutf("!Cannot read the workbook \"%s\". It is damaged, or Python lacks pandas or xlrd.\n", path);
        return;
    }
    CsvRecords records(*names, {});
    const std::vector<std::string> sheets = records.next() ? rowValues(records.fields()) : std::vector<std::string>{};
    std::set<std::string> variables;
    // Sheets such as "a b" and "a-b" would make one variable, and so one sheet, of two; nor may a variable be the
    // DataFrame of another open sheet, such as that of "book a b.csv".
    const auto isTaken = [&variables](const std::string& variable) {
        const DataSlotId slot = slotOfVariable(variable);
        return variables.contains(variable) || (slot && dataSlots()[slot].name != variable);
    };
    for (std::size_t index = 0; index < sheets.size(); ++index) {
        const std::string base = sheetNameOf(path) + "_" + sheets[index];
        std::string variable = sheetIdentifier(base);
        for (int number = 2; isTaken(variable); ++number)
            variable = sheetIdentifier(fmt::format("{}_{}", base, number));
        variables.insert(variable);
        if (!findDataSlot(variable) && !hasFreeDataSlot()) {
            printOutf("!Opened %d of the %d sheets of the workbook \"%s\": no more than %d sheets can be open.\n",
                      index, sheets.size(), path, dataSlotCount - 1);
            break;
        }
        const std::string read =
            fmt::format("{}=tr_rn_xls({},{})", variable, pythonLiteral(path), pythonLiteral(sheets[index]));
        if (checkedQuery(read))
            loadPythonValue(variable);
    }
    addRecentFile(path);
}

/// Data files in a form of pandas' own, which pandas reads into the sheet of their name.
struct PandasForm {
    std::string_view extension;
    std::string_view reader;
    std::string_view name;
};
constexpr PandasForm pandasForms[] = {{".json", "read_json", "JSON file"}, {".dta", "read_stata", "Stata file"}};

const PandasForm* pandasFormOf(std::string_view extension)
{
    const auto* form = std::ranges::find_if(
        pandasForms, [extension](const PandasForm& form) { return equalsNoCase(form.extension, extension); });
    return form == std::end(pandasForms) ? nullptr : form;
}

void importWithPandas(const std::string& path, const PandasForm& form)
{
    if (!isOrdinaryFile(path, form.name))
        return;
    const std::string variable = sheetIdentifier(sheetNameOf(path));
    const std::string read = fmt::format("{}=__import__('pandas').{}({})", variable, form.reader, pythonLiteral(path));
    if (!checkedQuery(read)) {
        printOutf("!Cannot read the %s \"%s\": pandas.%s refuses it.\n", form.name, path, form.reader);
        return;
    }
    loadPythonValue(variable);
    addRecentFile(path);
}

bool loadIntoActiveEditor(const std::string& file)
{
    const std::string path = normalPath(file);
    const int editor = shell().frameState().activeEditor;
    if (!editorWindow(editor).loadSourceFile(path))
        return false;
    settings().padFileName.at(editor) = path;
    editorWindow(editor).refreshCaption();
    addRecentFile(path);
    return true;
}

std::optional<Pane> richTextPaneOfView()
{
    switch (shownView()) {
    case ViewKind::Report:
        return Pane::Report;
    case ViewKind::Trace:
        return Pane::Trace;
    case ViewKind::Guide:
        return Pane::Guide;
    case ViewKind::Formula:
        return Pane::Formula;
    case ViewKind::Pad:
    case ViewKind::SqlPad:
        return editorPane(shell().frameState().activeEditor);
    default:
        return std::nullopt;
    }
}

} // namespace

bool isReadByPandas(std::string_view extension)
{
    return equalsNoCase(extension, ".xls") || pandasFormOf(extension);
}

void importSheet(const std::string& path, std::string_view extension)
{
    if (equalsNoCase(extension, ".xls"))
        importWorkbook(path);
    else if (const PandasForm* form = pandasFormOf(extension))
        importWithPandas(path, *form);
    else
        openCsvFile(path);
}

void loadRtfDoc(const std::string& file)
{
    const auto pane = richTextPaneOfView();
    if (!pane) {
        printOut("!This window does not except RTF formated files.\n");
        return;
    }
    const std::string path = normalPath(file);
    if (!documentWindow(*pane)->openRtfFile(path)) // which enters the file in the Recent Files list
        return;
    if (isPadView(shownView())) {
        const int editor = shell().frameState().activeEditor;
        settings().padFileName.at(editor) = path;
        editorWindow(editor).refreshCaption();
    }
}

bool loadTextPad(const std::string& path)
{
    return loadIntoActiveEditor(path);
}

bool loadSqlPad(const std::string& path)
{
    const int editor = shell().frameState().activeEditor;
    if (editor == formulaEditor) {
        printOut("!An SQL file can only be loaded into a Pad.\n");
        return false;
    }
    // The Pad runs what its tab shows: the file makes it an SQL Pad, which the settings then keep.
    const std::string language = std::exchange(settings().padLang.at(editor), sqlLanguage);
    if (!loadIntoActiveEditor(path)) {
        settings().padLang.at(editor) = language;
        return false;
    }
    views().pads.at(editor)->setLanguage(sqlLanguage);
    return true;
}

bool loadPadSource(const std::string& path)
{
    return isSqlPad(shell().frameState().activeEditor) || equalsNoCase(extensionOf(path), ".sql") ? loadSqlPad(path)
                                                                                                  : loadTextPad(path);
}

void insertElemFile(const std::string& path)
{
    if (fileExists(normalPath(path)) && isOverlayEdited() && !offerToSaveOverlay())
        return;
    if (readElemFileAt(path, [&path] { return openDocDataset(path, true); }))
        markOverlaySaved();
    shell().redraw(Pane::Sheet);
}

} // namespace tavrik
