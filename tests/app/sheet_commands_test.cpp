// The commands of a sheet's column, row and corner menus and of its FILE menu, checked against pandas.

#include "data/sheet_metrics.h"
#include "data/view/column_management.h"
#include "diagrams/view/diagram_canvas.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "pylink/python_literal.h"
#include "shell/clipboard.h"
#include "shell/edit_buffer.h"
#include "shell/qt_text.h"
#include "support/canvas_test.h"
#include "ui/dialogs.h"
#include "ui/views.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>

#include <map>

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

class SheetCommands : public CanvasTest {
protected:
    void SetUp() override { start(); }

    void onColumn(int field, std::string item)
    {
        expectPopup({std::move(item)});
        click(sheet(), cellAt(0, field), Qt::RightButton);
    }

    void onRow(int line, std::string item)
    {
        expectPopup({std::move(item)});
        click(sheet(), cellAt(line, -1), Qt::RightButton);
    }

    std::string title() { return window().windowTitle().toStdString(); }
};

// Text from elsewhere that held a "[" was pasted as a column or as rows without a word.
TEST_F(SheetCommands, PasteTakesOnlyWhatCopyColumnOrCopyRowsPutThere)
{
    openSheet("x,y\n1,2\n3,4\n");
    const std::string before = python("print(sheet.to_dict('list'))");
    for (const std::string& text : {std::string("x = [1, 2]"), std::string("Print: [0, 1, 2].\n[[1, 2], [3, 4]]")}) {
        SCOPED_TRACE(text);
        setClipboardText(text);
        clearTrace();
        onColumn(1, "Paste Column");
        EXPECT_EQ(trim(trace()), "The clipboard holds no column to paste: Copy Column or Cut Column puts one there.");
        click(sheet(), cellAt(2, -1));
        clearTrace();
        onRow(2, "Paste Rows");
        EXPECT_EQ(trim(trace()), "The clipboard holds no rows to paste: Copy Rows or Cut Rows puts them there.");
        EXPECT_EQ(python("print(sheet.to_dict('list'))"), before);
        EXPECT_EQ(clipboardText(), text) << "other programs' text stays";
    }

    // What our own commands put there comes back, and other programs read it as text.
    onColumn(2, "Copy Column");
    EXPECT_EQ(clipboardText(), "[y,2,4]");
    onColumn(1, "Paste Column");
    EXPECT_EQ(python("print(sheet.to_dict('list'))"), "{'y': [2, 4], 'x': [1, 3], 'y.1': [2, 4]}");
    click(sheet(), cellAt(2, -1));
    onRow(2, "Copy Rows");
    onRow(3, "Paste Rows");
    EXPECT_EQ(python("print(sheet.values.tolist())"), "[[2, 1, 2], [2, 1, 2], [4, 3, 4]]");
}

TEST_F(SheetCommands, SaveDatasetAsMovesTheCaptionAndTheNextSaveToTheNewFile)
{
    const std::string original = writeHomeFile("small.csv", "a,b\n1,2\n");
    drop({original});
    QApplication::processEvents();
    EXPECT_THAT(title(), StartsWith("Dataset ( " + original + " )"));

    const std::string saved = joinPath(homeFolder(), "small_saved.csv");
    expectFileDialog(saved);
    pickMenu({"FILE", "Save Dataset As..."});
    EXPECT_THAT(title(), StartsWith("Dataset ( " + saved + " )"));

    // The next save proposes the new file; the old one stays as it was.
    ASSERT_FALSE(writeFileAtomic(saved, "stale"));
    std::string proposed;
    expectDialog([&proposed](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        files.setOption(QFileDialog::DontConfirmOverwrite);
        proposed = (files.directory().absolutePath() + "/" + dialog.findChild<QLineEdit*>("fileNameEdit")->text())
                       .toStdString();
        dialog.accept();
    });
    pickMenu({"FILE", "Save Dataset As..."});
    EXPECT_EQ(proposed, saved);
    EXPECT_EQ(python(fmt::format("print(pd.read_csv({}).to_dict('list'))", pythonLiteral(saved))),
              "{'a': [1], 'b': [2]}");
    EXPECT_EQ(readFile(original).value_or(""), "a,b\n1,2\n");
}

// End did nothing in the cell editor, so that after Ctrl+A a typed digit replaced the whole value.
TEST_F(SheetCommands, EndPutsTheCaretAfterTheLastCharacterOfACell)
{
    openSheet("x,y\n12,2\n");
    doubleClick(sheet(), cellAt(2, 1));
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    QApplication::sendEvent(&sheet(), &selectAll);
    QTest::keyClick(&sheet(), Qt::Key_End);
    type(sheet(), "3\n");
    EXPECT_EQ(sheetRow(2), "0,123,2");
}

// An inserted column, and one that a file leaves without a name, were named NaN in the DataFrame, where pandas reading
// the saved sheet calls each "Unnamed: " and its position.
TEST_F(SheetCommands, ColumnsWithoutANameAreNamedAsPandasReadsTheSavedSheet)
{
    const std::string saved = joinPath(homeFolder(), "named.csv");
    const std::string pandasColumns = fmt::format("print(list(pd.read_csv({}).columns))", pythonLiteral(saved));
    openSheet("x,,y\n1,2,3\n4,5,6\n");
    EXPECT_EQ(python("print(list(sheet.columns))"), "['x', 'Unnamed: 1', 'y']");
    onColumn(1, "Insert Empty Column");
    onColumn(4, "Insert Column with Ones");
    EXPECT_EQ(sheetRow(1), ",,x,,,y");
    const std::string columns = "['Unnamed: 0', 'x', 'Unnamed: 2', 'Unnamed: 3', 'y']";
    EXPECT_EQ(python("print(list(sheet.columns))"), columns);
    expectFileDialog(saved);
    pickMenu({"FILE", "Save Dataset As..."});
    EXPECT_EQ(python(pandasColumns), columns);
    EXPECT_EQ(python(fmt::format("print(sheet.equals(pd.read_csv({})))", pythonLiteral(saved))), "True");

    // The name that the cell menu copies is the one the frame has.
    expectPopup({"Copy DataFrame Column Name"});
    click(sheet(), cellAt(2, 4), Qt::RightButton);
    EXPECT_EQ(clipboardText(), "Unnamed: 3");
}

/// What a command of a sheet's menus does to the sheet "x,y" of three rows, as pandas finds it in the DataFrame.
struct MenuCase {
    std::string menu; ///< "column" on y, "cell" on the 4 of y, "row" on the second row selected, "corner"
    std::string command;
    std::string frame; ///< the DataFrame afterwards, as pandas prints its dict of lists
    std::string said;  ///< a substring of the Trace, or of the clipboard after ">"
};

const std::string unchanged = "{'x': [1, 3, 5], 'y': [2, 4, 6]}";

// Each command, once on a small sheet: none does nothing without a word, and pandas agrees with what it did.
TEST_F(SheetCommands, EveryCommandOfTheColumnRowAndCornerMenusDoesWhatItSays)
{
    const std::vector<MenuCase> cases = {
        {"column", "Cut Column", "{'x': [1, 3, 5]}", ">[y,2,4,6]"},
        {"column", "Copy Column", unchanged, ">[y,2,4,6]"},
        {"column", "Copy Column Name", unchanged, ">y"},
        {"column", "Insert Empty Column", "{'x': [1, 3, 5], 'Unnamed: 1': [nan, nan, nan], 'y': [2, 4, 6]}", ""},
        {"column", "Insert Column with Ones", "{'x': [1, 3, 5], 'Unnamed: 1': [1, 1, 1], 'y': [2, 4, 6]}", ""},
        {"column", "Insert Column with an Index", "{'x': [1, 3, 5], 'Unnamed: 1': [0, 1, 2], 'y': [2, 4, 6]}", ""},
        {"column", "Paste Column", unchanged, "The clipboard holds no column to paste"},
        {"cell", "Copy Cell Content to Clipboard", unchanged, ">4"},
        {"cell", "Copy DataFrame Column Name", unchanged, ">y"},
        {"row", "Delete Rows", "{'x': [1, 5], 'y': [2, 6]}", ""},
        {"row", "Cut Rows", "{'x': [1, 5], 'y': [2, 6]}", ">[[1,3,4]]"},
        {"row", "Copy Rows", unchanged, ">[[1,3,4]]"},
        {"row", "Paste Rows", unchanged, "The clipboard holds no rows to paste"},
        {"corner", "Cleanup Dataset", unchanged, "Cleanup Dataset removed nothing"},
        {"corner", "Print Dataset to Trace", unchanged, "x"},
    };
    int opened = 0;
    for (const MenuCase& each : cases) {
        SCOPED_TRACE(each.menu + ": " + each.command);
        const std::string name = fmt::format("s{}", ++opened);
        drop({writeDataFile(name + ".csv", "x,y\n1,2\n3,4\n5,6\n")});
        QApplication::processEvents();
        setClipboardText("from elsewhere");
        click(sheet(), cellAt(3, -1));
        clearTrace();
        expectPopup({each.command});
        const int line = each.menu == "cell" ? 3 : each.menu == "row" ? 3 : 0;
        const int field = each.menu == "column" || each.menu == "cell" ? 2 : -1;
        click(sheet(), cellAt(line, field), Qt::RightButton);
        EXPECT_EQ(python(fmt::format("print({}.to_dict('list'))", name)), each.frame);
        if (each.said.starts_with('>')) {
            EXPECT_EQ(clipboardText(), each.said.substr(1));
        } else if (!each.said.empty()) {
            EXPECT_THAT(trace(), HasSubstr(each.said));
        }
    }
}

// Insert Rows made rows of empty fields that Cleanup Dataset left, and said nothing.
TEST_F(SheetCommands, CleanupDatasetRemovesTheRowsThatInsertRowsMade)
{
    openSheet("x,y\n1,2\n3,4\n");
    click(sheet(), cellAt(3, -1));
    expectPopup({"Insert Rows"});
    click(sheet(), cellAt(3, -1), Qt::RightButton);
    ASSERT_EQ(curSheetSlot().rowCount, 4);
    clearTrace();
    expectPopup({"Cleanup Dataset"});
    click(sheet(), cellAt(0, -1), Qt::RightButton);
    EXPECT_EQ(curSheetSlot().rowCount, 3);
    EXPECT_EQ(python("print(sheet.to_dict('list'))"), "{'x': [1, 3], 'y': [2, 4]}");
    EXPECT_THAT(trace(), testing::Not(HasSubstr("removed nothing")));
}

/// A sheet of the file that pandas wrote, with a text holding a comma and quotes, a missing number, numbers of two
/// kinds, truth values and a column that pandas calls "Unnamed: 2".
class SheetMenus : public SheetCommands {
protected:
    static std::string fixture() { return sourcePath("tests/app/files/mixed.csv"); }

    /// Opens the file afresh under a new name, which is also its DataFrame's.
    std::string openFixture()
    {
        const std::string name = fmt::format("mixed{}", ++opened_);
        drop({writeDataFile(name + ".csv", readFile(fixture()).value())});
        QApplication::processEvents();
        return name;
    }

    /// Whether the DataFrame holds what pandas reads from the file, with the same column names.
    static std::string frameMatchesFile(const std::string& name)
    {
        return python(fmt::format("tr_file = pd.read_csv({})\nprint({}.equals(tr_file) and list({}.columns) == "
                                  "list(tr_file.columns))",
                                  pythonLiteral(fixture()), name, name));
    }

    struct Step {
        std::string place; ///< "corner", "column" on value, "index" on the rows' numbers, "names", "row", "band"
        std::string command;
        std::string answer = {}; ///< typed into the prompt that the command opens; "first-last" fills two fields
    };

    void run(const Step& step)
    {
        const std::map<std::string, QPoint> places = {
            {"corner", cellAt(0, -1)}, {"column", cellAt(0, 2)}, {"index", cellAt(0, 0)},
            {"names", cellAt(1, 2)},   {"row", cellAt(3, -1)},   {"band", cellAt(2, 2)},
        };
        expectPopup({step.command});
        if (const auto dash = step.answer.find('-', 1); dash != std::string::npos) {
            expectDialog([first = step.answer.substr(0, dash), last = step.answer.substr(dash + 1)](QDialog& dialog) {
                const auto fields = dialog.findChildren<QLineEdit*>();
                ASSERT_EQ(fields.size(), 2);
                fields[0]->setText(toQString(first));
                fields[1]->setText(toQString(last));
                dialog.accept();
            });
        } else if (!step.answer.empty()) {
            expectTextPrompt(step.answer);
        }
        click(sheet(), places.at(step.place), Qt::RightButton);
    }

    /// "top 1, C=X, rows 1 2": the first row in view, the marked columns and the rows' own numbers of those selected.
    static std::string sheetState()
    {
        std::string state = fmt::format("top {}", curSheetSlot().firstRow);
        for (int field = 0; field <= curSheetSlot().columnCount; ++field) {
            if (const ColumnMark mark = curSheetSlot().columnMark[field]; mark != ColumnMark::None)
                state += fmt::format(", {}={}", columnLabel(field), " XYZ"[static_cast<int>(mark)]);
        }
        std::string rows;
        for (const NodeId row : sheetRows(curSheetSlot().root))
            if (isRowSelected(row))
                rows += " " + std::string(rowField(rawAttrOf(row, "id"), 0));
        return state + (rows.empty() ? "" : ", rows" + rows);
    }

private:
    int opened_ = 0;
};

struct StepsCase {
    std::vector<std::string> steps; ///< "place: command" or "place: command = answer"
    std::string state;              ///< as sheetState() gives it
    std::string said;               ///< a substring of the Trace; empty where nothing may be printed
};

// Each command that marks, selects, scrolls or measures, once on the file that pandas wrote: it does what it says, or
// says why it does nothing, and the DataFrame stays what pandas reads from the file.
TEST_F(SheetMenus, EveryCommandThatMarksSelectsOrScrollsDoesItOrSaysWhyNot)
{
    const std::vector<StepsCase> cases = {
        {{"corner: Goto Row Number = 2"}, "top 2", ""},
        {{"corner: Goto Row Number = abc"}, "top 0", "\"abc\" is no row number"},
        {{"corner: Goto Row Number = 99999999999"}, "top 0", "Row 99999999999 lies past the last row"},
        {{"corner: Goto Row Number = 2", "corner: Goto Beginning"}, "top 0", ""},
        {{"corner: Goto Beginning"}, "top 0", "shows row 0 at the top already"},
        {{"corner: Goto End"}, "top 0", "shows row 0 at the top already"},
        {{"corner: Select Range of Rows = 1-2"}, "top 0, rows 1 2", ""},
        {{"corner: Select Range of Rows = 2-1"}, "top 0", "Rows 2 to 1 select nothing"},
        {{"corner: Select Range of Rows = 7-9"}, "top 0", "are numbered 0 to 3"},
        {{"corner: Select Range of Rows = 2-99999999999"}, "top 0, rows 2 3", ""},
        {{"corner: Select Range of Rows = -1-1"}, "top 0", "\"-1\" is no row number"},
        {{"corner: Select Range of Rows = 1-2", "corner: Goto Next Selected"}, "top 1, rows 1 2", ""},
        {{"corner: Goto Next Selected"}, "top 0", "No row of the sheet"},
        {{"row: Select Range of Rows = 0-3", "corner: Clear All Selections"}, "top 0", ""},
        {{"corner: Clear All Selections"}, "top 0", "there is nothing to clear"},
        {{"row: Select Range of Rows = 3-3"}, "top 0, rows 3", ""},
        {{"row: Select Range of Rows = 3-3", "row: Clear all Row Selections"}, "top 0", ""},
        {{"row: Clear all Row Selections"}, "top 0", "No row of the sheet"},
        {{"column: Mark Column as X"}, "top 0, C=X", ""},
        {{"column: Mark Column as Y"}, "top 0, C=Y", ""},
        {{"column: Mark Column as Z"}, "top 0, C=Z", ""},
        {{"column: Mark Column as X", "column: Clear Marked Column"}, "top 0", ""},
        {{"column: Clear Marked Column"}, "top 0", "Column C has no mark to clear"},
        {{"index: Mark Column as X"}, "top 0", "Column A holds the rows' own numbers"},
        {{"column: Mark Column as Y", "names: Clear All Selections"}, "top 0", ""},
        {{"corner: Reset all Column widths"}, "top 0", "have the widths of their values already"},
        {{"band: Cleanup Spreadsheet File"}, "top 0", "Cleanup Spreadsheet File removed nothing"},
        {{"index: Copy Column Name"}, "top 0", "Column A has no name to copy"},
    };
    for (const StepsCase& each : cases) {
        SCOPED_TRACE(fmt::format("{}", fmt::join(each.steps, ", then ")));
        const std::string name = openFixture();
        if (each.steps.back().starts_with("band"))
            turnWheel(sheet(), cellAt(1, -1), -120 * 2);
        clearTrace();
        for (const std::string& step : each.steps) {
            const auto colon = step.find(": ");
            const auto equals = step.find(" = ");
            run({step.substr(0, colon), step.substr(colon + 2, equals - colon - 2),
                 equals == std::string::npos ? "" : step.substr(equals + 3)});
        }
        EXPECT_EQ(sheetState(), each.state);
        if (each.said.empty()) {
            EXPECT_EQ(trim(trace()), "");
        } else {
            EXPECT_THAT(trace(), HasSubstr(each.said));
        }
        EXPECT_EQ(frameMatchesFile(name), "True");
    }
}

// The tables that the print commands write hold the selected rows and the marked columns, cell by cell as pandas
// selects them from the file, the missing number as an empty cell.
TEST_F(SheetMenus, PrintedTablesHoldWhatPandasSelectsFromTheFile)
{
    // A table's cells, one a line; the empty corner cell and the line breaks around the table aside.
    const auto sameCells = [](std::string_view text, std::string_view selection) {
        return python(fmt::format("tr_d = pd.read_csv({}).loc[{}]\n"
                                  "tr_e = [''] + list(tr_d.columns) + [str(c) for i, r in tr_d.iterrows() for c in "
                                  "[i] + ['' if pd.isna(v) else v for v in r]]\n"
                                  "tr_s = {}.strip('\\n').split('\\n')\n"
                                  "print(tr_s == tr_e[1:] or tr_s)",
                                  pythonLiteral(fixture()), selection, pythonLiteral(text)));
    };
    openFixture();
    clearTrace();
    run({"names", "Print Dataset to Trace"});
    std::string printed = trace();
    EXPECT_EQ(sameCells(printed, ":"), "True");

    run({"row", "Select Range of Rows", "1-2"});
    clearTrace();
    run({"names", "Copy Spreadsheet(Selection) to Document"});
    printed = trace();
    EXPECT_EQ(sameCells(printed, "1:2"), "True");

    expectPopup({"Mark Column as X"});
    click(sheet(), cellAt(0, 4), Qt::RightButton);
    run({"column", "Mark Column as Y"});
    run({"corner", "Print Dataset to Report"});
    EXPECT_EQ(sameCells(text(Pane::Report), "1:2, ['value', 'flag']"), "True");

    // Without an overlay, the band's print is that of the sheet. A marked column has a menu of its own.
    turnWheel(sheet(), cellAt(1, -1), -120 * 2);
    editor(Pane::Report).clear();
    expectPopup({"Print Spreadsheet to Report"});
    click(sheet(), cellAt(2, 1), Qt::RightButton);
    EXPECT_EQ(sameCells(text(Pane::Report), "1:2, ['value', 'flag']"), "True");
}

// An Operator takes the columns that the menus and the sheet word mark. The DataFrame called the column that pandas
// names "Unnamed: 2" Unnamed:2, and the sheet word could name neither; field 0 could be marked, and an Operator on it
// then worked on the whole frame.
TEST_F(SheetMenus, OperatorsTakeTheMarkedColumnsByTheNamesPandasGivesThem)
{
    const std::string name = openFixture();
    EXPECT_EQ(frameMatchesFile(name), "True");
    expectPopup({"Mark Column as X"});
    click(sheet(), cellAt(0, 4), Qt::RightButton);
    python(fmt::format("tr.gen.sheet(@{} 'Unnamed: 2', 2)", name));
    EXPECT_EQ(sheetState(), "top 0, D=Y, E=X");
    clearTrace();
    python("tr.gen.panel(@sample/ANALYSIS/Describe Cross-tabulate with Y, 1)");
    const std::string table(trim(trace()));
    EXPECT_EQ(table, python(fmt::format(
                         "tr_d = pd.read_csv({})\nprint(pd.crosstab(tr_d.flag, tr_d['Unnamed: 2'], margins=True))",
                         pythonLiteral(fixture()))));
    EXPECT_EQ(traceErrors(), "");

    // With rows selected, an Operator takes only those.
    run({"row", "Select Range of Rows", "1-2"});
    clearTrace();
    python("tr.gen.panel(@sample/ANALYSIS/Describe Count the values, 1)");
    const std::string counts(trim(trace()));
    EXPECT_EQ(counts,
              python(fmt::format("print(pd.read_csv({}).loc[1:2, 'flag'].value_counts())", pythonLiteral(fixture()))));
    run({"row", "Clear all Row Selections"});

    run({"index", "Mark Column as X"});
    EXPECT_EQ(sheetState(), "top 0, D=Y, E=X");

    // Column Management lists the rows' numbers first, and leaves them unmarked too.
    showColumnManagement(&window());
    auto& columns = *dialogs().columns->findChild<QListWidget*>();
    columns.item(0)->setSelected(true);
    columns.item(1)->setSelected(true);
    clearTrace();
    pressButton(*dialogs().columns, "Set to Z");
    EXPECT_EQ(sheetState(), "top 0, B=Z, D=Y, E=X");
    EXPECT_THAT(trace(), HasSubstr("Column A holds the rows' own numbers"));
    dialogs().columns->close();

    // Nor does a double click on its letter, a drag over the letters or a band over the cells mark it.
    clearTrace();
    doubleClick(sheet(), cellAt(0, 0));
    EXPECT_THAT(trace(), HasSubstr("Column A holds the rows' own numbers"));
    drag(sheet(), cellAt(0, 0), cellAt(0, 2));
    EXPECT_EQ(sheetState(), "top 0, B=Z, C=X, D=Y, E=X");
    drag(sheet(), cellAt(3, 0), cellAt(2, 1));
    EXPECT_EQ(sheetState(), "top 0, B=X, rows 0 1");

    // Where field 0 holds labels, as a frame's index of texts, it is a column that can be marked.
    python("labelled = pd.DataFrame({'v': [4, 5]}, index=['p', 'q'])\ntr.gen.load(labelled)");
    ASSERT_EQ(curSheetSlot().name, "labelled");
    run({"index", "Mark Column as X"});
    EXPECT_EQ(sheetState(), "top 0, A=X");
}

// The FILE menu of a sheet: the file that pandas wrote comes back from Save Dataset As as pandas wrote it, and an
// overlay's cells come back from Save Spreadsheet Overlay As as ElementTree reads them.
TEST_F(SheetMenus, TheDatasetMenuSavesWhatPandasAndElementTreeReadBack)
{
    openFixture();
    const std::string spaced = writeDataFile("DataSpace/spaced.csv", readFile(fixture()).value());
    expectFileDialog(spaced);
    pickMenu({"FILE", "Load Dataset from DataSpace..."});
    ASSERT_EQ(curSheetSlot().name, "spaced");
    EXPECT_EQ(frameMatchesFile("spaced"), "True");

    const std::string saved = joinPath(homeFolder(), "saved.csv");
    expectFileDialog(saved);
    pickMenu({"FILE", "Save Dataset As..."});
    EXPECT_EQ(readFile(saved).value_or(""), readFile(fixture()).value());
    expectFileDialog(saved);
    pickMenu({"FILE", "Load Dataset..."});
    EXPECT_EQ(frameMatchesFile("saved"), "True");

    const std::string overlay = writeHomeFile(
        "cells.vqzt",
        "<vqzt rl=\"0\" id=\"\">\n\t<vqzt rl=\"54 0 0 0\" id=\"overlay\">\n\t\t<vqzt rl=\"54\" id=\"\"/>\n"
        "\t\t<vqzt rl=\"53 0 0 0 2002\" id=\"a, &quot;b&quot;\"/>\n\t\t<vqzt rl=\"53 0 0 0 "
        "3003\"/>\n\t</vqzt>\n</vqzt>\n");
    expectFileDialog(overlay);
    pickMenu({"FILE", "Load Spreadsheet Overlay..."});
    turnWheel(sheet(), cellAt(1, -1), -120 * 2);
    clearTrace();
    run({"band", "Print Spreadsheet to Trace"});
    EXPECT_THAT(trace(), HasSubstr("a, \"b\""));
    clearTrace();
    run({"band", "Cleanup Spreadsheet File"});
    EXPECT_EQ(trim(trace()), "") << "the cell without text goes";
    const std::string kept = joinPath(homeFolder(), "kept.vqzt");
    const std::string keptToo = joinPath(homeFolder(), "kept too.vqzt");
    expectFileDialog(kept);
    pickMenu({"FILE", "Save Spreadsheet Overlay As..."});
    expectPopup({"Save Spreadsheet Overlay As..."});
    expectFileDialog(keptToo);
    click(sheet(), cellAt(2, 2), Qt::RightButton);
    for (const std::string& file : {kept, keptToo}) {
        EXPECT_EQ(python(fmt::format("import xml.etree.ElementTree as ET\nprint([(e.get('rl'), e.get('id')) for e in "
                                     "ET.parse({}).iter() if e.get('rl')[:2] == '53'])",
                                     pythonLiteral(file))),
                  "[('53 0 0 0 2002', 'a, \"b\"')]");
    }
    expectPopup({"Load Spreadsheet Overlay..."});
    expectFileDialog(overlay);
    click(sheet(), cellAt(2, 2), Qt::RightButton);
    EXPECT_EQ(titleOf(documentCells().at(0)), "a, \"b\"");
}

// A new sheet, a closed one and one opened again from the recent files.
TEST_F(SheetMenus, NewCloseAndRecentFilesActOnTheSheetTheyName)
{
    const std::string first = openFixture();
    expectPopup({"Create New Dataset..."});
    expectTextPrompt("fresh");
    click(sheet(), cellAt(3, 2), Qt::RightButton);
    EXPECT_EQ(curSheetSlot().name, "fresh");
    expectTextPrompt("fresher");
    pickMenu({"FILE", "New Dataset..."});
    EXPECT_EQ(curSheetSlot().name, "fresher");

    const std::string second = openFixture();
    expectPopup({"Close Dataset/Spreadsheet"});
    expectButton("OK");
    click(sheet(), cellAt(3, 2), Qt::RightButton);
    EXPECT_EQ(findDataSlot(second), noDataSlot);
    EXPECT_NE(curSheetSlot().name, second);

    // A sheet with a marked column has its own menu on the cells of that column.
    const std::string third = openFixture();
    run({"column", "Mark Column as X"});
    expectPopup({"Close SPreadsheet"});
    expectButton("OK");
    click(sheet(), cellAt(3, 2), Qt::RightButton);
    EXPECT_EQ(findDataSlot(third), noDataSlot);

    openRecentFile(joinPath(dataRoot(), third + ".csv"), "Spreadsheet");
    EXPECT_EQ(curSheetSlot().name, third);
    EXPECT_EQ(frameMatchesFile(third), "True");
    EXPECT_NE(findDataSlot(first), noDataSlot);
}

// Text typed behind the closing quote of a cell such as "a, b" split the cell at its comma, and the next cell was lost.
TEST_F(SheetMenus, TextTypedBehindAQuotedCellStaysInThatCell)
{
    const std::string name = openFixture();
    doubleClick(sheet(), cellAt(2, 1));
    EXPECT_EQ(views().diagram->interaction().edit.text, "\"a, b\"");
    QTest::keyClick(&sheet(), Qt::Key_End);
    type(sheet(), "z\n");
    doubleClick(sheet(), cellAt(3, 1));
    QTest::keyClick(&sheet(), Qt::Key_End);
    type(sheet(), "!\n");

    const std::string saved = joinPath(homeFolder(), "edited.csv");
    expectFileDialog(saved);
    pickMenu({"FILE", "Save Dataset As..."});
    const std::string expected =
        fmt::format("tr_e = pd.read_csv({})\ntr_e.loc[0, 'name'] = 'a, bz'\ntr_e.loc[1, 'name'] = 'say \"hi\"!'\n",
                    pythonLiteral(fixture()));
    EXPECT_EQ(python(expected +
                     fmt::format("print({}.equals(tr_e), pd.read_csv({}).equals(tr_e))", name, pythonLiteral(saved))),
              "True True");
}

// Texts with commas and quotes go through the clipboard as one cell each.
TEST_F(SheetMenus, CopiedColumnsAndRowsKeepTextsWithCommasAndQuotes)
{
    const std::string name = openFixture();
    expectPopup({"Copy Column"});
    click(sheet(), cellAt(0, 1), Qt::RightButton);
    expectPopup({"Paste Column"});
    click(sheet(), cellAt(0, 3), Qt::RightButton);
    EXPECT_EQ(python(fmt::format("print({0}['name.1'].equals({0}.name), list({0}.columns))", name)),
              "True ['name', 'value', 'name.1', 'Unnamed: 2', 'flag']");

    const std::string rows = openFixture();
    click(sheet(), cellAt(2, -1));
    run({"row", "Cut Rows"});
    click(sheet(), cellAt(4, -1));
    expectPopup({"Paste Rows"});
    click(sheet(), cellAt(4, -1), Qt::RightButton);
    EXPECT_EQ(python(fmt::format("print({}.equals(pd.read_csv({}).iloc[[1, 2, 0, 3]].reset_index(drop=True)))", rows,
                                 pythonLiteral(fixture()))),
              "True");
}

// The wheel on the names row widens a column, and Reset all Column widths measures it again. Insert Spreadsheet Row
// puts an empty program row before the first data row, which the DataFrame takes as a row of its own.
TEST_F(SheetMenus, ResetWidthsAndInsertSpreadsheetRowChangeWhatTheySay)
{
    const std::string name = openFixture();
    const int measured = curSheetSlot().columnWidth[2];
    turnWheel(sheet(), cellAt(1, 2), -120 * 3);
    ASSERT_EQ(curSheetSlot().columnWidth[2], measured + 3);
    run({"corner", "Reset all Column widths"});
    EXPECT_EQ(curSheetSlot().columnWidth[2], measured);

    turnWheel(sheet(), cellAt(1, -1), -120 * 2);
    expectPopup({"Insert Spreadsheet Row"});
    click(sheet(), cellAt(2, -1), Qt::RightButton);
    EXPECT_EQ(typeOf(getSheetRowN(curSheetSlot().root, MissingRows::Leave, 2)), ElemType::ProgramRow);
    EXPECT_EQ(sheetRow(2), ",,,,");
    EXPECT_EQ(python(fmt::format("print(len({0}), pd.testing.assert_frame_equal({0}.iloc[1:].reset_index(drop=True), "
                                 "pd.read_csv({1}), check_dtype=False))",
                                 name, pythonLiteral(fixture()))),
              "5 None");
}
} // namespace
} // namespace tavrik::test
