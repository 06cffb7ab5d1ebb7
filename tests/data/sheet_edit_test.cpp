/*
 * Loads small CSV texts into sheets, runs edit commands and compares the rows afterwards, with the
 * clipboard, marks and selection where they matter. The commands act on the current sheet, so
 * opening another slot changes what is edited and undone. Column commands count from 1 and
 * columnMark from 0, both starting with the column of row numbers that loading puts in front.
 */
#include "data/series_sheet.h"
#include "data/sheet_edit.h"
#include "data/sheet_test.h"
#include "documents/buttons.h"
#include "documents/sheet_tables.h"
#include "shell/clipboard.h"

#include <QTextTable>

namespace tavrik::test {
namespace {

using SheetEdit = SheetTest;

TEST_F(SheetEdit, CutAndPasteMoveAColumnAndKeepTheRest)
{
    load("a,b,c\n\"1,]\",2,3\n$/x = 1\nO'Neil,5,6\n");
    // Mark 3 is on c, which is column 4 to the commands. Cutting a moves it to 2, and pasting a in
    // front of c moves it back to 3.
    curSheetSlot().columnMark[3] = ColumnMark::Z;
    selectSheetRow(3);

    copySheetColumn(2);
    // The program row has no cell to give, so three items stand for four rows, and pasting has to
    // skip that row too.
    EXPECT_EQ(clipboardText(), "[a,\"1,]\",\"O'Neil\"]");
    ASSERT_TRUE(editSheetColumn(2));
    EXPECT_EQ(rows(), (Texts{",b,c", "0,2,3", "program ,x = 1", "1,5,6"}));
    EXPECT_EQ(curSheetSlot().columnMark[2], ColumnMark::Z);

    ASSERT_TRUE(pasteSheetColumn(3));
    EXPECT_EQ(rows(), (Texts{",b,a,c", "0,2,\"1,]\",3", "program ,x = 1", "1,5,\"O'Neil\",6"}));
    EXPECT_THAT(std::span(curSheetSlot().columnMark).subspan(2, 2),
                testing::ElementsAre(ColumnMark::None, ColumnMark::Z));
    EXPECT_TRUE(isSheetRowSelected(3));
    // There are four columns again, so 0, 5 and 6 are out of range here.
    EXPECT_FALSE(editSheetColumn(0) || editSheetColumn(5) || pasteSheetColumn(6));
}

TEST_F(SheetEdit, InsertsFilledColumns)
{
    load("a,b\n1,2\n3,4\n");
    insertSheetColumn(2, NewColumn::Ones);
    // Four columns exist by now, so 5 appends.
    insertSheetColumn(5, NewColumn::Index);
    EXPECT_EQ(rows(), (Texts{",,a,b,", "0,1,1,2,0", "1,1,3,4,1"}));
}

TEST_F(SheetEdit, RowCommandsAreUndoneSheetBySheet)
{
    // The cell ],[ looks like the border between two rows in the clipboard text and must stay one
    // cell.
    load("a,b\n1,\"],[\"\n3,4\n5,6\n");
    const Texts original = rows();
    selectSheetRows(noNode, "[0, 1]");
    clipSheetRows(RowCommand::Cut, 0);
    EXPECT_EQ(clipboardText(), "[[0,1,\"],[\"],[1,3,4]]");
    EXPECT_EQ(rows(), (Texts{",a,b", "2,5,6"}));
    EXPECT_FALSE(dataSlots()[curSheet()].sheetFlags.has(SheetFlag::RowsSelected));
    clipSheetRows(RowCommand::Paste, 3);
    EXPECT_EQ(rows(), (Texts{",a,b", original[3], original[1], original[2]}));

    load("x\n", "other.csv");
    EXPECT_FALSE(undoEdit(sheetJournal()));
    openDataSlot("t");
    // Undone newest first: the paste, then the cut.
    EXPECT_TRUE(undoEdit(sheetJournal()) && undoEdit(sheetJournal()));
    EXPECT_EQ(rows(), original);

    selectSheetRow(0);
    selectSheetRows(noNode, "[1,2]");
    clipSheetRows(RowCommand::Insert, 0);
    // Two empty rows, as many as the list names, go in front of the first row it names.
    EXPECT_EQ(rows(), (Texts{",a,b", original[1], ",,", ",,", original[2], original[3]}));
}

TEST_F(SheetEdit, CellsBeyondTheLastRowAreMadeAndEmptyRowsRemoved)
{
    const NodeId tree = load("a\n1\n");
    EXPECT_FALSE(getSheetRowN(tree, MissingRows::Leave, 3));
    setElementTexts("x<y", "", 5, 2);
    EXPECT_EQ(getElementTexts(5, 2)->id, "x<y");
    // The sheet had two rows; rows 3 and 4 were made empty on the way to row 5.
    EXPECT_EQ(rows().size(), 5U);
    findFreeRow(noNode);
    EXPECT_EQ(rows(), (Texts{",a", "0,1", ",x<y"}));
}

TEST_F(SheetEdit, ASeriesGoesInFrontOfTheEarlierOnes)
{
    putSeriesItem("a,1\n", "s");
    dataSlots()[dataSlots().series].columnMark[1] = ColumnMark::Y;
    putSeriesItem("0,\"x,y\"\n1,z\n", "u");
    putSeriesItem("k,9\n", "v");
    openDataSlot(seriesSheetName);
    // An item here takes two columns right after the row numbers, so two later items move the mark
    // on s from 1 to 5.
    EXPECT_EQ(rows(), (Texts{",v,,u,,s,", "k,9,0,\"x,y\",a,1,", ",,1,z,,,"}));
    EXPECT_EQ(curSheetSlot().columnMark[5], ColumnMark::Y);
}

TEST_F(SheetEdit, PrintsTheChosenCellsAsText)
{
    // Braces and backslashes are RTF syntax and must reach the cell as plain text.
    load("a,b\n1,2\n3,{\\v $[!mark} ü\\cell\n");
    curSheetSlot().columnMark[2] = ColumnMark::X;
    selectSheetRow(2);
    Document document;
    sheetToRtfTable2(document);

    const auto* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
    ASSERT_TRUE(table);
    EXPECT_EQ(std::pair(table->rows(), table->columns()), std::pair(2, 2));
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text().toStdString(), "{\\v $[!mark} ü\\cell");
}

TEST_F(SheetEdit, AButtonCarriesTheSheet)
{
    load("a\n\"1\"\n");
    sheetToMarkerAlt("t\"", dataSlots().current);
    const auto buttons = docButtons(reportDocument());
    ASSERT_EQ(buttons.size(), 1U);
    // The quotes in the title and the cell are escaped, as they would otherwise end the attribute.
    EXPECT_THAT(
        buttons[0].marker->payload(),
        testing::AllOf(testing::StartsWith("<vqzt rl=\"54\" id=\"t&quot;\" sy=\"#Spreadsheet Data\" dt=\"\">\n"),
                       testing::EndsWith("<vqzt rl=\"55\" id=\"0,&quot;1&quot;\"/>\n</vqzt>\n</vqzt>\n")));
}

} // namespace
} // namespace tavrik::test
