/*
 * Carries out the operation words that work on the dataset sheet, the panel, the pads, the
 * documents and the diagrams. The table dataWords pairs a word with its function, genDataWords
 * hands the table out, and a function gets its text and number in a WordCall. The functions keep
 * no state of their own: they change the shell's panes, selections and open documents. They return
 * nothing to the caller, so input that a word cannot use either leads to a printed line beginning
 * with "!" or is passed over.
 */
#include "operations/words.h"

#include "data/csv_import.h"
#include "data/data_slots.h"
#include "data/python_to_sheet.h"
#include "data/sheet_to_python.h"
#include "data/view/load_file.h"
#include "data/view/python_pickers.h"
#include "data/view/sheet_canvas.h"
#include "diagrams/element_edit.h"
#include "documents/passages.h"
#include "documents/sheet_tables.h"
#include "documents/view/code_window.h"
#include "documents/view/speech.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/xml_text.h"
#include "operations/operation_line.h"
#include "operations/output_target.h"
#include "operations/select_by_name.h"
#include "operations/sheet_selection.h"
#include "panels/panel_table.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/commands.h"
#include "shell/folders.h"
#include "shell/not_built.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

namespace tavrik {

namespace {

void showNewSheet()
{
    shell().showPane(Pane::Sheet);
    views().sheet->setFocus();
}

void buildFrame(const WordCall& call)
{
    // A name of blanks alone counts as missing. Any other value goes on as it was written, with
    // its outer blanks.
    if (trim(call.value).empty())
        printOut("!The DataFrame to make needs a name.\n");
    else
        buildPyTable(curSheetSlot().root, PyTableKind::DataFrame, call.value);
}

void printSheet(const WordCall& call)
{
    const std::string_view where = trim(call.value);
    if (equalsNoCase(where, "report"))
        sheetToRtfTable(reportDocument());
    else if (equalsNoCase(where, "trace"))
        sheetToRtfTable(traceAtEnd());
    else
        printOutf("!A sheet is printed into the report or the trace, not \"%s\".\n", call.value);
}

// Tries the kinds of Python names first, then the two print targets. Whatever is left, an empty or
// unknown value included, opens the dialog for loading.
void openDatasetDialog(const WordCall& call)
{
    constexpr std::pair<std::string_view, NameListKind> kinds[] = {
        {"dataframe", NameListKind::DataFrame}, {"series", NameListKind::Series}, {"array", NameListKind::Array},
        {"matrix", NameListKind::Matrix},       {"list", NameListKind::List},
    };
    for (const auto& [word, kind] : kinds) {
        if (equalsNoCase(trim(call.value), word)) {
            openNameList(kind);
            // Without this return the loop would be followed by the tests below, and a second
            // dialog would open for loading.
            return;
        }
    }
    if (equalsNoCase(trim(call.value), "report"))
        openStoreDialog(StoreAction::PrintToReport);
    else if (equalsNoCase(trim(call.value), "trace"))
        openStoreDialog(StoreAction::PrintToTrace);
    else
        openStoreDialog(StoreAction::Load);
}

/// A guide cannot know the current folder, so a file that is not there is looked for under the data root.
std::string locateFile(std::string_view name)
{
    const std::string path = absolutePath(name);
    // The current folder wins: the data root counts only when the file is missing there, the join
    // gives a path and that path exists. If neither file exists, the result is the path in the
    // current folder, so a caller cannot take it as proof of a file.
    const auto delivered = safeJoin(folders().szDataRoot, name);
    return !fileExists(path) && delivered && fileExists(*delivered) ? *delivered : path;
}

void openCsv(const WordCall& call)
{
    // This runs before the value is looked at, so an element edit ends even when the path turns
    // out to be empty.
    endElementEdit();
    const std::string_view path = trim(call.value, "'\"");
    const std::string file = path.empty() ? std::string() : locateFile(path);
    if (path.empty()) {
        printOut("!Give the path of the CSV file to open.\n");
    } else if (isReadByPandas(extensionOf(file))) {
        // The extension chooses the reader. This branch shows the sheet whatever came of the
        // import, while the one below does so only when openCsvFile reports success.
        importSheet(file, extensionOf(file)); // as FILE > Load Dataset reads it
        showNewSheet();
    } else if (openCsvFile(file)) {
        showNewSheet();
    }
}

void fillSheet(const WordCall& call)
{
    endElementEdit();
    if (fillSheetFromFrame(call.value))
        showNewSheet();
}

void loadValue(const WordCall& call)
{
    endElementEdit();
    loadPythonValue(call.value, call.numberText, outputGoesToReport(call.run));
}

/// The value is "folder;extension;title".
void openFile(const WordCall& call)
{
    // For "data;csv;Pick a file" the title is "Pick a file", the folder is "data" and the filter
    // begins with "Selected Files (*.csv)".
    chooseFileForPython(valuePart(call.value, 2), valuePart(call.value, 0),
                        fmt::format("Selected Files (*.{0});;All Files (*)", valuePart(call.value, 1)));
}

/// The first row of the current panel whose program holds "$/" and a word that contains the key; 0 for none.
int findKeyedOperator(std::string_view key)
{
    constexpr std::string_view keyMark = "$/";
    for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row) {
        const std::string program = plainText(getElemCode(row));
        // One program can hold several keys, so the search goes on behind each mark. Moving `at`
        // past the two characters of the mark keeps the same one from being found again, and at
        // the end of the text it still leaves a valid start for substr.
        for (std::size_t at = 0; (at = program.find(keyMark, at)) != std::string::npos;) {
            std::string_view rest = std::string_view(program).substr(at += keyMark.size());
            // A part of the word is enough: the key "plot" also finds "$/myplot2". The first such
            // row wins, so keys that contain one another depend on the order of the rows.
            if (contains(takeWord(rest), key))
                return row;
        }
    }
    return 0;
}

/// The value is "$/key caption"; the number 1 also makes the element the one that Python asks about.
void setOperatorCaption(const WordCall& call)
{
    if (!requireOpenPanel())
        return;
    shell().showPane(Pane::Panel);
    std::string_view rest = trimLeft(call.value);
    if (!rest.starts_with("$/"))
        return;
    rest.remove_prefix(2);
    const std::string_view key = takeWord(rest);
    // A missing key does not end the function: the message is printed, the selection below is
    // still cleared and the panel redrawn, but no caption is set.
    const int row = findKeyedOperator(key);
    if (!row)
        printOutf("!No element of the panel \"%s\" has the key \"%s\".\n", currentPanel().name, key);
    PanelSelection& selection = shell().panelState().selection;
    selection.element = 0;
    selection.hovered = noRow;
    // The captions are parted at commas and all go to the same row, blank ones being skipped.
    // After "$/key a, b" the element is called "b", and with the number 1 askAbout has run once
    // for each of the two.
    for (std::string_view caption : split(rest, ',')) {
        if (!row || trim(caption).empty())
            continue;
        setElemId(row, escapeText(trimLeft(caption)));
        setElemPreset(row, escapeText(trimLeft(caption)));
        if (call.number == 1)
            askAbout(row);
    }
    shell().redraw(Pane::Panel);
}

void selectPanelElements(const WordCall& call)
{
    // The low byte of the number is the selection mode, so 258 selects as 2 does. The returned
    // text is empty on success and otherwise is the message to print.
    if (const std::string missing = selectByName(call.value, static_cast<SelectMode>(call.number & 0xFF));
        !missing.empty())
        printOutf("!%s\n", missing);
}

void showPad(const WordCall& call)
{
    // A number outside the range opens the nearest pad: 0 for a lower one, formulaEditor for a
    // higher one.
    shell().showPane(editorPane(std::clamp(leadingInt(call.value), 0, formulaEditor)));
}

// Types into the pad that was active last. Its pane is shown and the type mode stored before the
// keys are sent, and the mode stays set afterwards.
void typeIntoPad(const WordCall& call)
{
    shell().showPane(editorPane(shell().frameState().activeEditor));
    shell().frameState().typeMode = call.number;
    activeEditor().typeKeys(call.value);
}

// Shared by both fold words. An empty name skips the check for the passage: it is handed to
// expandMarker when expanding and does nothing when collapsing.
void foldPassage(MarkerDoc document, std::string_view name, bool expand)
{
    constexpr std::size_t longestName = 60;
    // The name is cut before the lookup, so a passage is looked up, opened and closed by at most
    // 60 characters.
    name = firstCharacters(name, longestName);
    if (!name.empty() && !hasPassage(document, name))
        printOutf("!The %s has no passage \"%s\".\n", document == MarkerDoc::Guide ? "guide" : "report", name);
    else if (expand)
        expandMarker(name, document);
    else if (!name.empty())
        collapsePassage(document, name);
}

void foldInCurrentDocument(const WordCall& call)
{
    // The documents are brought up before markerDoc is read, so the passage is sought in the
    // document that is current after the command. Here any number but 0 expands.
    shell().command(Cmd::ShowDocuments);
    foldPassage(shell().frameState().markerDoc, call.value, call.number != 0);
}

void foldInActiveDocument(const WordCall& call)
{
    // Unlike the word "textual", this one ignores numbers other than 0 and 1. Any view but the
    // guide counts as the report.
    if (call.number == 0 || call.number == 1)
        foldPassage(shownView() == ViewKind::Guide ? MarkerDoc::Guide : MarkerDoc::Report, call.value,
                    call.number == 1);
}

void showDocument(const WordCall& call)
{
    constexpr struct {
        std::string_view name;
        Pane pane;
    } documents[] = {{"report", Pane::Report}, {"guide", Pane::Guide}, {"trace", Pane::Trace}};
    // The value is made lower case because the names in the table are, so "Report" is found too.
    if (const auto* document = findNamed(documents, toLower(trim(call.value)))) {
        shell().showPane(document->pane);
    } else {
        printOutf("!There is no document \"%s\": report, guide or trace.\n", call.value);
        shell().command(Cmd::ShowDocuments);
    }
}

void showDiagram(const WordCall& call)
{
    shell().showPane(Pane::Diagram);
    std::string_view rest = trimLeft(trimLeft(call.value), "@");
    const std::string_view name = takeWord(rest);
    // The command's position is counted from firstTab less one: tab 1 of the strip belongs to
    // firstTab itself, tab 0 to the one before it. A blank name that finds no tab ends without a
    // message.
    if (const int tab = views().venueTabs->find(name); tab >= 0)
        shell().command(documentTabCommands.at((documents().firstTab + tab - 1).index()));
    else if (!name.empty())
        printOutf("!No diagram tab is named \"%s\".\n", name);
}

// Words with nullptr have no function, so code that takes an entry from here must test the pointer
// before calling it.
constexpr NamedWord dataWords[] = {
    {"df", buildFrame},
    {"print", printSheet},
    {"spreadsheet", [](const WordCall&) { printOut("!Not available in this release!\n"); }},
    {"dataset", openDatasetDialog},
    {"csv", openCsv},
    {"table", [](const WordCall& call) { showPyValueTable(outputDocument(call.run), call.value); }},
    {"hide", nullptr},
    {"notoolbar", nullptr},
    {"mungebar", nullptr},
    {"fill", fillSheet},
    {"load", loadValue},
    {"open", openFile},
    {"sheet", selectInSheet},
    {"panel", selectPanelElements},
    {"operator", setOperatorCaption},
    {"pad", showPad},
    {"typepad", typeIntoPad},
    {"vocalize", [](const WordCall& call) { speakAndWait(call.value); }},
    {"comment", [](const WordCall& call) { shell().panelState().question.comment = call.value; }},
    {"textual", foldInCurrentDocument},
    {"passage", foldInActiveDocument},
    {"doc", showDocument},
    {"diag", showDiagram},
    {"toolbar2", nullptr},
};

} // namespace

std::span<const NamedWord> genDataWords()
{
    return dataWords;
}

} // namespace tavrik
