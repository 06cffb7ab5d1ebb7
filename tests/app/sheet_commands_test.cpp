// The commands of a sheet's column, row and corner menus and of its FILE menu, checked against pandas.

#include "platform/files.h"
#include "platform/paths.h"
#include "pylink/python_literal.h"
#include "shell/clipboard.h"
#include "support/canvas_test.h"

#include <QFileDialog>
#include <QLineEdit>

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

} // namespace
} // namespace tavrik::test
