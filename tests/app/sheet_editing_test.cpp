#include "data/cell_number.h"
#include "data/view/cell_editor.h"
#include "data/view/column_management.h"
#include "ui/dialogs.h"

#include "diagrams/view/diagram_canvas.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_view.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "shell/clipboard.h"
#include "shell/edit_buffer.h"
#include "support/canvas_test.h"
#include "ui/views.h"
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

namespace tavrik::test {
namespace {

class SheetEditing : public CanvasTest {
protected:
    void SetUp() override { start(); }

    void openLongSheet()
    {
        std::string csv = "x,y,z\n";
        for (int row = 0; row < 300; ++row)
            csv += fmt::format("{0}1,{0}2,{0}3\n", row + 1);
        openSheet(csv);
    }

    static void press(Qt::Key key) { QTest::keyClick(&sheet(), key); }

    static std::vector<int> selectedRows()
    {
        std::vector<int> indexes;
        for (int index = 0; index < curSheetSlot().rowCount; ++index) {
            if (isSheetRowSelected(index))
                indexes.push_back(index);
        }
        return indexes;
    }
};

TEST_F(SheetEditing, MarksAColumnAndEditsACell)
{
    openSheet("x,y\n1,2\n3,4\n");
    for (const ColumnMark mark : {ColumnMark::X, ColumnMark::Y, ColumnMark::Z, ColumnMark::None}) {
        doubleClick(sheet(), cellAt(0, 1));
        EXPECT_EQ(curSheetSlot().columnMark[1], mark);
    }

    doubleClick(sheet(), cellAt(2, 1));
    press(Qt::Key_Home);
    type(sheet(), "9\t");
    EXPECT_EQ(views().diagram->interaction().edit.text, "2");
    type(sheet(), "\n");
    EXPECT_EQ(sheetRow(2), "0,91,2");
    undo();
    EXPECT_EQ(sheetRow(2), "0,1,2");
}

// The DataFrame kept the values of the file while the sheet showed the edited cells, so that a Pad and an Operator
// worked on the old ones.
TEST_F(SheetEditing, TheDataFrameFollowsEditedCellsAndTheirUndo)
{
    openSheet("x,y\n1,2\n3,4\n");
    doubleClick(sheet(), cellAt(2, 1));
    press(Qt::Key_Home);
    type(sheet(), "9\t");
    type(sheet(), "text\n");
    ASSERT_EQ(sheetRow(2), "0,91,text2");
    // Both edits reach the DataFrame before the next statement, in one rebuild.
    EXPECT_EQ(python("print(sheet.values.tolist())"),
              "Updating  2 by 2  DataFrame: 'sheet'\n\n[[91, 'text2'], [3, '4']]");
    EXPECT_EQ(python("print(len(sheet))"), "2");
    undo();
    EXPECT_EQ(python("print(sheet.values.tolist())"), "[[91, 2], [3, 4]]");
    undo();
    EXPECT_EQ(python("print(sheet.values.tolist())"), "[[1, 2], [3, 4]]");
    redo();
    EXPECT_EQ(python("print(sheet.x.tolist())"), "[91, 3]");

    clearTrace();
    python("tr.gen.sheet(@sheet x, 1)\ntr.gen.panel(@sample/ANALYSIS/Describe Count the values, 1)");
    EXPECT_THAT(trace(), testing::HasSubstr("91    1"));
}

// A formula that writes a cell of the sheet left the DataFrame as it was, and the sheet did not count as edited.
TEST_F(SheetEditing, ACellThatAFormulaWritesReachesTheDataFrameAndCountsAsAnEdit)
{
    openSheet("x,y\n1,2\n3,4\n");
    openDiagram(R"(<vqzt rl="10" id="calc"><vqzt rl="53" id="f" cp="c2=9"/></vqzt>)");
    chooseOn("calc", "Run Emulation");
    ASSERT_EQ(sheetRow(2), "0,1,9.");
    EXPECT_THAT(python("print(sheet.y.tolist())"), testing::EndsWith("[9.0, 4.0]"));
    expectButton("Cancel");
    pickMenu({"FILE", "Exit"});
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(dropAnswers());
}

TEST_F(SheetEditing, ALoadAsksBeforeItReplacesEditedCells)
{
    const std::string csv = "x,y\n1,2\n3,4\n";
    openSheet(csv);
    doubleClick(sheet(), cellAt(0, 1));
    openSheet(csv); // a column mark is no edit of a cell
    doubleClick(sheet(), cellAt(2, 1));
    press(Qt::Key_Home);
    type(sheet(), "9\n");
    ASSERT_EQ(sheetRow(2), "0,91,2");

    expectButton("Cancel");
    openSheet(csv);
    EXPECT_EQ(sheetRow(2), "0,91,2");
    python("sheet = pd.DataFrame({'x': [5]})");
    expectButton("Cancel");
    python("tr.gen.load(sheet)");
    EXPECT_EQ(sheetRow(2), "0,91,2");

    const std::string kept = joinPath(dataRoot(), "kept.csv");
    expectButton("Yes");
    expectFileDialog(kept);
    openSheet(csv);
    EXPECT_THAT(readFile(kept).value_or(""), testing::HasSubstr("91"));
    EXPECT_EQ(sheetRow(2), "0,1,2");
    EXPECT_FALSE(dropAnswers());

    // Exit asks too, since the next start reads the sheet from its file.
    doubleClick(sheet(), cellAt(2, 1));
    type(sheet(), "8\n");
    expectButton("Cancel");
    pickMenu({"FILE", "Exit"});
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(dropAnswers());
}

// A sheet saved with Save Dataset As still counted as edited, so that opening its file again, or exiting, asked to
// save what was saved. An Undo after the save makes it edited again, a Redo back to the save clean, and a save after
// a column command, which its history can't undo, clean as well.
TEST_F(SheetEditing, ASavedSheetIsEditedAgainOnlyByWhatChangesItAfterwards)
{
    openSheet("x,y,z\n1,2,3\n4,5,6\n");
    const std::string file = joinPath(dataRoot(), "sheet.csv");
    const auto save = [this, &file] {
        expectFileDialog(file);
        pickMenu({"FILE", "Save Dataset As..."});
    };
    const auto reopenAsks = [this, &file](bool asks) {
        if (asks)
            expectButton("Cancel");
        drop({file}); // a question that is not expected fails the test
        QApplication::processEvents();
        return !dropAnswers();
    };

    doubleClick(sheet(), cellAt(2, 1));
    press(Qt::Key_Home);
    type(sheet(), "9\n");
    save();
    EXPECT_EQ(readFile(file), "x,y,z\n91,2,3\n4,5,6\n");
    EXPECT_TRUE(reopenAsks(false));
    EXPECT_EQ(sheetRow(2), "0,91,2,3");

    doubleClick(sheet(), cellAt(3, 2));
    press(Qt::Key_Home);
    type(sheet(), "8\n");
    save();
    undo();
    EXPECT_TRUE(reopenAsks(true));
    EXPECT_EQ(sheetRow(3), "1,4,5,6");
    redo();
    EXPECT_TRUE(reopenAsks(false));
    EXPECT_EQ(sheetRow(3), "1,4,85,6");

    expectPopup({"Cut Column"});
    click(sheet(), cellAt(0, 3), Qt::RightButton);
    ASSERT_EQ(sheetRow(3), "1,4,85");
    EXPECT_TRUE(reopenAsks(true));
    save();
    EXPECT_TRUE(reopenAsks(false));
    EXPECT_EQ(readFile(file), "x,y\n91,2\n4,85\n");
}

// A sheet read from a file in Windows-1252, in UTF-8 with a byte-order mark or in UTF-16 was saved in UTF-8 with line
// feeds, and the file that another program wrote changed under it. It is saved in the encoding and with the line ends
// that it was read in; a typed character that the encoding lacks makes the file UTF-8, and a line says so.
TEST_F(SheetEditing, ASheetIsSavedInTheEncodingAndWithTheLineEndsOfItsFile)
{
    const std::string file = joinPath(dataRoot(), "sheet.csv");
    const auto save = [this, &file] {
        expectFileDialog(file);
        pickMenu({"FILE", "Save Dataset As..."});
        return readFile(file).value_or("");
    };
    // Written by LibreOffice and by Python's codecs; what these files hold comes back byte for byte.
    for (const char* name : {"lo-cp1252", "lo-utf16", "py-cp1252-crlf", "py-utf8-bom-crlf", "py-utf16be-cr"}) {
        const std::string bytes = readFile(sourcePath(fmt::format("tests/app/files/sheets/{}.csv", name))).value();
        openSheet(bytes);
        EXPECT_EQ(sheetRow(3), "1,Straße €,2,Œuvre ‰") << name;
        EXPECT_EQ(save(), bytes) << name;
    }

    clearTrace();
    openSheet(readFile(sourcePath("tests/app/files/sheets/py-cp1252-crlf.csv")).value());
    doubleClick(sheet(), cellAt(4, 3));
    press(Qt::Key_End);
    type(sheet(), "Ω\n");
    EXPECT_EQ(save(), "name,price,note\r\nCafé,1.5,\"naïve, «quoted»\"\r\nStraße €,2,Œuvre ‰\r\nÆrø,3.25,Ω\r\n");
    EXPECT_THAT(
        trace(),
        testing::HasSubstr("in UTF-8: Windows-1252, the encoding that the sheet was read in, has no \"Ω\" (U+03A9)."));
}

// Saving a sheet before it was let go wrote only its marked columns and selected rows, and the rest of the edited sheet
// went: a sheet with a column marked X for an Operator kept nothing else.
TEST_F(SheetEditing, ASheetSavedBeforeItIsLetGoIsSavedWhole)
{
    const std::string csv = "x,y\n1,2\n3,4\n";
    openSheet(csv);
    doubleClick(sheet(), cellAt(0, 1));
    click(sheet(), cellAt(2, -1));
    doubleClick(sheet(), cellAt(3, 2));
    press(Qt::Key_Home);
    type(sheet(), "9\n");
    ASSERT_EQ(curSheetSlot().columnMark[1], ColumnMark::X);

    const std::string kept = joinPath(dataRoot(), "kept.csv");
    expectButton("Yes");
    expectFileDialog(kept);
    openSheet(csv);
    EXPECT_EQ(readFile(kept), "x,y\n1,2\n3,94\n");
    EXPECT_FALSE(dropAnswers());
}

// A column command ends the sheet's history, which was all that told an edited sheet: a load or exit then replaced
// the sheet without a word, and took the cells edited before with it.
TEST_F(SheetEditing, ASheetChangedByAColumnCommandStaysEdited)
{
    const std::string csv = "x,y,z\n1,2,3\n,,\n";
    openSheet(csv);
    doubleClick(sheet(), cellAt(2, 1));
    press(Qt::Key_Home);
    type(sheet(), "9\n");
    expectPopup({"Cut Column"});
    click(sheet(), cellAt(0, 3), Qt::RightButton);
    ASSERT_EQ(sheetRow(2), "0,91,2");
    expectButton("Cancel");
    openSheet(csv);
    EXPECT_EQ(sheetRow(2), "0,91,2");
    EXPECT_FALSE(dropAnswers());
    expectButton("No");
    openSheet(csv);
    EXPECT_EQ(sheetRow(2), "0,1,2,3");

    const auto asksAtExit = [this](std::string_view what) {
        expectButton("Cancel");
        pickMenu({"FILE", "Exit"});
        EXPECT_TRUE(window().isVisible()) << what;
        EXPECT_FALSE(dropAnswers()) << what;
        expectButton("No");
        openSheet("x,y,z\n1,2,3\n,,\n");
    };
    showColumnManagement(&window());
    auto& list = *dialogs().columns->findChild<QListWidget*>();
    list.item(2)->setSelected(true);
    pressButton(*dialogs().columns, "Shift Up");
    ASSERT_EQ(sheetRow(2), "0,2,1,3");
    asksAtExit("a shift in Column Management");
    dialogs().columns->close();
    expectPopup({"Insert Column with Ones"});
    click(sheet(), cellAt(0, 1), Qt::RightButton);
    asksAtExit("an inserted column");
}

// Closing a sheet asked only whether to close it, and its edited cells went with it.
TEST_F(SheetEditing, ClosingAnEditedSheetOffersToSaveIt)
{
    openSheet("x,y\n1,2\n");
    doubleClick(sheet(), cellAt(2, 1));
    type(sheet(), "9\n");
    for (const char* answer : {"Cancel", "No"}) {
        expectPopup({"Close Dataset/Spreadsheet"});
        expectButton("OK");
        expectButton(answer);
        click(sheet(), cellAt(1, 1), Qt::RightButton);
        EXPECT_FALSE(dropAnswers()) << answer;
        if (answer == std::string_view("Cancel")) {
            EXPECT_EQ(sheetRow(2), "0,19,2");
        }
    }
    EXPECT_EQ(findDataSlot("sheet"), noDataSlot);
}

TEST_F(SheetEditing, StepsFromCellToCell)
{
    openSheet("x,y\n\"a,b\",2\n");
    doubleClick(sheet(), cellAt(2, 1));
    EXPECT_EQ(views().diagram->interaction().edit.text, "\"a,b\"");
    press(Qt::Key_Down);
    type(sheet(), "5,6\n");
    EXPECT_EQ(sheetRow(3), ",5,6") << "a row is appended, and a typed comma spills into the next cell";

    doubleClick(sheet(), cellAt(2, 2));
    doubleClick(sheet(), cellAt(2, 2));
    setClipboardText("1,000");
    expectPopup({"Paste"});
    click(sheet(), cellAt(2, 2), Qt::RightButton);
    click(sheet(), cellAt(2, 0));
    press(Qt::Key_Home);
    press(Qt::Key_Left);
    EXPECT_EQ(editedCell(), std::nullopt);
    EXPECT_EQ(sheetRow(2), "0,\"a,b\",1000");
}

TEST_F(SheetEditing, EditsWhatIsShownWhileScrolled)
{
    openLongSheet();
    turnWheel(sheet(), cellAt(5, 1), -120 * 100);
    doubleClick(sheet(), cellAt(1, 1));
    type(sheet(), "\t");
    EXPECT_EQ(views().diagram->interaction().edit.text, "y") << "the names row stays put";
    click(sheet(), cellAt(14, 3));
    EXPECT_EQ(views().diagram->interaction().edit.text, "1133");

    for (int step = 0; step < 100; ++step)
        press(Qt::Key_Down);
    const int line = editedCell().value().position - curSheetSlot().firstRow;
    EXPECT_LE((line + 1) * sheetRowPitch(), sheet().height());
}

TEST_F(SheetEditing, SelectsRowsAndRanges)
{
    openLongSheet();
    drag(sheet(), cellAt(15, 3), cellAt(13, 2));
    EXPECT_EQ(selectedRows(), (std::vector{12, 13, 14}));
    EXPECT_THAT(
        std::span(curSheetSlot().columnMark).first(5),
        testing::ElementsAre(ColumnMark::None, ColumnMark::None, ColumnMark::X, ColumnMark::X, ColumnMark::None));

    click(sheet(), cellAt(14, -1));
    drag(sheet(), cellAt(3, -1), cellAt(6, -1));
    EXPECT_EQ(selectedRows(), (std::vector{2, 3, 4, 5, 12, 14}));

    click(sheet(), cellAt(0, -1));
    EXPECT_TRUE(selectedRows().empty());
    EXPECT_FALSE(curSheetSlot().anyColumnMarked());
}

TEST_F(SheetEditing, CopiesColumnsAndRowsAsListsAndCutsAColumnFromTheFrame)
{
    drop({writeDataFile("t.csv", "a,b\n1,2\n3,x\n")});
    QApplication::processEvents();
    expectPopup({"Copy Column"});
    click(sheet(), cellAt(0, 1), Qt::RightButton);
    EXPECT_EQ(clipboardText(), "[a,1,3]");

    drag(sheet(), cellAt(2, -1), cellAt(3, -1));
    expectPopup({"Copy Rows"});
    click(sheet(), cellAt(2, -1), Qt::RightButton);
    EXPECT_EQ(clipboardText(), "[[0,1,2],[1,3,x]]");

    expectPopup({"Cut Column"});
    click(sheet(), cellAt(0, 1), Qt::RightButton);
    EXPECT_EQ(python("list(t.columns)"), "['b']");

    // The frame follows the rows that are taken out and put back.
    click(sheet(), cellAt(2, -1));
    expectPopup({"Cut Rows"});
    click(sheet(), cellAt(3, -1), Qt::RightButton);
    EXPECT_EQ(python("t.values.tolist()"), "[[2]]");
    expectPopup({"Paste Rows"});
    click(sheet(), cellAt(2, -1), Qt::RightButton);
    EXPECT_EQ(python("t.values.tolist()"), "[['x'], ['2']]");

    // Text that is no list of rows pasted nothing and said nothing.
    setClipboardText("5,6\n7,8\n");
    clearTrace();
    expectPopup({"Paste Rows"});
    click(sheet(), cellAt(2, -1), Qt::RightButton);
    EXPECT_EQ(trim(trace()), "The clipboard holds no rows to paste: Copy Rows or Cut Rows puts them there.");
    EXPECT_EQ(curSheetSlot().rowCount, 3);
}

// Column A holds the rows' own numbers. Cut there, it took them away, so that the first column of values numbered the
// rows and left the DataFrame and the saved file; a column inserted or pasted there pushed the numbers into a column
// of values and took their place.
TEST_F(SheetEditing, ColumnCommandsLeaveTheRowNumbersInColumnA)
{
    openSheet("n\n7\n8\n");
    expectPopup({"Copy Column"});
    click(sheet(), cellAt(0, 1), Qt::RightButton);
    openSheet("x,y\n1,2\n3,4\n");
    clearTrace();
    expectPopup({"Cut Column"});
    click(sheet(), cellAt(0, 0), Qt::RightButton);
    EXPECT_EQ(trim(trace()), "Column A holds the rows' own numbers, which stay: cut a column of values.");
    EXPECT_EQ(sheetRow(2), "0,1,2");
    EXPECT_EQ(clipboardText(), "[n,7,8]");

    expectPopup({"Paste Column"});
    click(sheet(), cellAt(0, 0), Qt::RightButton);
    expectPopup({"Insert Column with Ones"});
    click(sheet(), cellAt(0, 0), Qt::RightButton);
    EXPECT_EQ(sheetRow(1), ",,n,x,y");
    EXPECT_EQ(sheetRow(2), "0,1,7,1,2");
    EXPECT_EQ(python("print(sheet.to_dict('list'))"), "{'Unnamed: 0': [1, 1], 'n': [7, 8], 'x': [1, 3], 'y': [2, 4]}");
}

TEST_F(SheetEditing, UndoAndRedoOfRowCommandsReachTheFrame)
{
    drop({writeDataFile("t.csv", "a,b\n1,2\n3,x\n5,6\n")});
    QApplication::processEvents();
    const std::string whole = "[[1, '2'], [3, 'x'], [5, '6']]"; // a column that holds a text is one of texts

    click(sheet(), cellAt(3, -1));
    expectPopup({"Delete Rows"});
    click(sheet(), cellAt(3, -1), Qt::RightButton);
    EXPECT_EQ(python("t.values.tolist()"), "[[1, 2], [5, 6]]");
    undo();
    EXPECT_EQ(python("t.values.tolist()"), whole);
    EXPECT_EQ(curSheetSlot().rowCount, 4);
    redo();
    EXPECT_EQ(python("t.values.tolist()"), "[[1, 2], [5, 6]]");
    undo();

    click(sheet(), cellAt(2, -1));
    expectPopup({"Insert Rows"});
    click(sheet(), cellAt(2, -1), Qt::RightButton);
    EXPECT_EQ(python("len(t)"), "4");
    undo();
    EXPECT_EQ(python("t.values.tolist()"), whole);
}

TEST_F(SheetEditing, ColumnManagementMarksAndShiftsColumns)
{
    openSheet("a,b,c\n1,2,3\n4,5\n");
    curSheetSlot().columnMark[3] = ColumnMark::Y;
    curSheetSlot().columnWidth[3] = 9;
    showColumnManagement(&window());
    QDialog& dialog = *dialogs().columns;
    auto& list = *dialog.findChild<QListWidget*>();
    const auto lines = [&list] {
        std::vector<std::string> texts;
        for (int index = 0; index < list.count(); ++index)
            texts.push_back(list.item(index)->text().toStdString());
        return texts;
    };
    EXPECT_THAT(lines(), testing::ElementsAre("\tnp.NaN", "\ta", "\tb", "Y\tc"));
    ASSERT_EQ(list.count(), 4);
    EXPECT_FALSE(dialog.findChild<QCheckBox*>()->isEnabled()) << "nothing reads Include Column Names";
    const auto select = [&list](const std::vector<int>& indexes) {
        list.clearSelection();
        for (const int index : indexes)
            list.item(index)->setSelected(true);
    };

    const std::tuple<std::vector<int>, std::string_view, std::string_view> refused[] = {
        {{}, "Shift Up", "Must select at least one column."},
        {{}, "Set to Z", "Must select at least one column."},
        {{1, 2}, "Shift Up", "Can not shift into index column."},
        {{1, 3}, "Shift Dn", "Can only shift contiguous columns."},
    };
    for (const auto& [indexes, button, message] : refused) {
        clearTrace();
        select(indexes);
        pressButton(dialog, button);
        EXPECT_THAT(traceErrors(), testing::HasSubstr(message));
    }

    select({2, 3});
    pressButton(dialog, "Shift Up");
    EXPECT_THAT(lines(), testing::ElementsAre("\tnp.NaN", "\tb", "Y\tc", "\ta"));
    EXPECT_EQ(python("sheet.to_dict('list')"), "{'b': [2, 5], 'c': [3.0, nan], 'a': [1, 4]}");
    EXPECT_EQ(curSheetSlot().columnWidth[2], 9);
    EXPECT_TRUE(list.item(1)->isSelected() && list.item(2)->isSelected());

    pressButton(dialog, "Shift Dn");
    select({1});
    pressButton(dialog, "Set to X");
    EXPECT_THAT(lines(), testing::ElementsAre("\tnp.NaN", "X\ta", "\tb", "Y\tc"));
    pressButton(dialog, "Clear All");
    EXPECT_FALSE(curSheetSlot().anyColumnMarked());
}

// The list named a column with a doubled quote as the file spells it, q""r, where the sheet shows q"r.
TEST_F(SheetEditing, ColumnManagementNamesTheColumnsAsTheSheetShowsThem)
{
    openSheet("a'b,\"q\"\"r\",\"p,q\",\"\"\"\",\u00e9 \"x\"\n1,2,3,4,5\n");
    showColumnManagement(&window());
    auto& list = *dialogs().columns->findChild<QListWidget*>();
    std::vector<std::string> lines;
    for (int index = 0; index < list.count(); ++index)
        lines.push_back(list.item(index)->text().toStdString());
    EXPECT_THAT(lines, testing::ElementsAre("\tnp.NaN", "\ta'b", "\tq\"r", "\tp,q", "\t\"", "\t\u00e9 \"x\""));

    list.item(2)->setSelected(true);
    pressButton(*dialogs().columns, "Set to X");
    EXPECT_EQ(list.item(2)->text().toStdString(), "X\tq\"r");
    EXPECT_EQ(curSheetSlot().columnMark[2], ColumnMark::X);
}

TEST_F(SheetEditing, FewerDigitsAreShownWhileTheFrameKeepsThemAll)
{
    openSheet("v\n3.14159\n12345.678\n1.5e-7\n");
    showColumnManagement(&window());
    auto* const digits = dialogs().columns->findChildren<QComboBox*>().at(0);
    digits->setCurrentIndex(digits->findText("3"));
    pressButton(*dialogs().columns, "Adjust");
    std::vector<std::string> shown;
    for (const std::string_view cell : {"3.14159", "12345.678", "1.5e-7"})
        shown.emplace_back(numberFormatInfo(cell).shown);
    EXPECT_THAT(shown, testing::ElementsAre("3.14", "12345", "1.5e-7"));
    EXPECT_EQ(python("sheet.v.tolist()"), "[3.14159, 12345.678, 1.5e-07]");
}

TEST_F(SheetEditing, TheWheelKeepsColumnWidthsInRange)
{
    openSheet("x,y\n1,2\n");
    turnWheel(sheet(), cellAt(1, 1), 120 * 50);
    EXPECT_EQ(curSheetSlot().columnWidth[1], 1);
    turnWheel(sheet(), cellAt(1, 1), -120 * 500);
    EXPECT_EQ(curSheetSlot().columnWidth[1], 255);
}

TEST_F(SheetEditing, MenusActOnTheClickedColumn)
{
    openSheet("x,y\n1,2\n");
    expectPopup({"Mark Column as Y"});
    click(sheet(), cellAt(0, 2), Qt::RightButton);
    EXPECT_EQ(curSheetSlot().columnMark[2], ColumnMark::Y);
}

TEST_F(SheetEditing, ACellOfTheFrozenBandGetsOneProgram)
{
    openSheet("x,y\n1,2\n");
    turnWheel(sheet(), cellAt(1, -1), -120 * 3);
    doubleClick(sheet(), cellAt(2, 1));
    doubleClick(sheet(), cellAt(2, 1));
    int programs = 0;
    for (const NodeId row : children(datasetHeader(dataSlots().docDataset().root)))
        programs += typeOf(row) == ElemType::Formula;
    EXPECT_EQ(programs, 1);
}

TEST_F(SheetEditing, TheOverlayAsksBeforeALoadOrExitLosesItsEditedCells)
{
    const auto overlay = [](std::string_view label) {
        return fmt::format("<vqzt rl=\"0\" id=\"\">\n\t<vqzt rl=\"54 0 0 0\" id=\"overlay\">\n\t\t<vqzt rl=\"54\" "
                           "id=\"\"/>\n\t\t<vqzt rl=\"53 0 0 0 2002\" id=\"{}\"/>\n\t</vqzt>\n</vqzt>\n",
                           label);
    };
    const auto cellLabel = [] {
        const std::vector<NodeId> cells = documentCells();
        return cells.empty() ? std::string() : titleOf(cells.front());
    };
    const std::string file = writeDataFile("DataSpace/overlay.vqzt", overlay("from the file"));
    openSheet("x,y\n1,2\n");
    turnWheel(sheet(), cellAt(1, -1), -120 * 3);
    // Neither an overlay as loaded nor a cell without text asks.
    drop({file});
    doubleClick(sheet(), cellAt(3, 3));
    drop({file});
    ASSERT_EQ(cellLabel(), "from the file");

    // As the user edits a cell: its panel, its label, Apply.
    const auto editCell = [this] {
        doubleClick(sheet(), cellAt(2, 1));
        QWidget& panel = views().panel->canvas();
        const int label = rowTitled("Label") + 1;
        click(panel, {elem(label).right - 3, elem(label).top + 12});
        type(panel, " typed");
        click(panel, {elem(rowTitled("Apply")).right - 3, elem(rowTitled("Apply")).top + 12});
    };
    editCell();
    ASSERT_EQ(cellLabel(), "from the file typed");

    expectButton("Cancel");
    drop({file});
    EXPECT_EQ(cellLabel(), "from the file typed");
    expectButton("Cancel");
    pickMenu({"FILE", "Exit"});
    EXPECT_TRUE(window().isVisible());

    const std::string kept = joinPath(dataRoot(), "kept.vqzt");
    expectButton("Yes");
    expectFileDialog(kept);
    drop({file});
    EXPECT_THAT(readFile(kept).value_or(""), testing::HasSubstr("id=\"from the file typed\""));
    EXPECT_EQ(cellLabel(), "from the file");

    editCell();
    expectButton("No");
    drop({file});
    EXPECT_EQ(cellLabel(), "from the file");
    EXPECT_FALSE(dropAnswers());
}

} // namespace
} // namespace tavrik::test
