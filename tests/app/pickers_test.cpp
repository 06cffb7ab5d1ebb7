// The pickers that fill Pads and panel fields from the workspace, and move sheets to and from Python.

#include "data/data_slots.h"
#include "data/view/load_file.h"
#include "data/view/python_pickers.h"
#include "diagrams/edit_buffer.h"
#include "diagrams/interaction.h"
#include "diagrams/view/diagram_canvas.h"
#include "documents/buttons.h"
#include "documents/document.h"
#include "documents/view/code_window.h"
#include "documents/view/report_window.h"
#include "elements/element_rows.h"
#include "elements/variables.h"
#include "elements/xml_text.h"
#include "panels/panel_table.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_view.h"
#include "platform/files.h"
#include "shell/commands.h"
#include "shell/operations.h"
#include "shell/shell.h"
#include "support/app_test.h"
#include "ui/dialogs.h"
#include "ui/picker.h"
#include "ui/views.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTextEdit>

namespace tavrik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The row titled red carries a choice list in its cp, while the row titled 3 has nothing after n=.
// A right click therefore brings up ItemPickerDialog on the first and VariablePickerDialog on the
// second, and the tests find both rows by those titles.
constexpr std::string_view pickerVenue = R"x(<vqzt rl="0" id="">
<vqzt rl="b110" id="Tools">
  <vqzt rl="12" id="Demo" cp="Demo">
    <vqzt rl="1d" id="Run" cp="print($q)">
      <vqzt rl="522" id="red" cp="c=[red, green:2, dark blue, $hue]"/>
      <vqzt rl="222" id="3" cp="n="/>
    </vqzt>
  </vqzt>
</vqzt></vqzt>)x";

// Starts the application with one venue on disk and gives the tests access to the picker that is
// open. The helpers look the dialog up again on each call, because choosing a line can close it
// and another request can replace it.
class Pickers : public AppTest {
protected:
    void SetUp() override
    {
        // Written before start(), so the venue is there when the application comes up; openPanel()
        // picks it from the menu by the file name without its endings, pick.
        writeDataFile("Venues/pick.vn.xml", pickerVenue);
        start();
    }

    // Throws instead of using ASSERT, which can't leave a function that returns a reference. A
    // picker that is hidden or has another name counts as none, so a test that expected a
    // different dialog stops here and doesn't go on to press the wrong buttons.
    static QDialog& picker(const char* name)
    {
        QDialog* const open = dialogs().picker;
        if (!open || open->objectName() != name || !open->isVisible())
            throw std::runtime_error(std::string("no picker ") + name);
        return *open;
    }

    // The list belongs to the dialog, so the reference lasts no longer than the dialog does. Call
    // this again after a picker has closed or been replaced.
    static QListWidget& lines(const char* name) { return *picker(name).findChild<QListWidget*>(); }

    static std::vector<std::string> texts(QListWidget& list)
    {
        std::vector<std::string> texts;
        for (int index = 0; index < list.count(); ++index)
            texts.push_back(list.item(index)->text().toStdString());
        return texts;
    }

    // Makes the first line that starts with the text current, without activating it; a button
    // press or a double click must follow. Matching on the start lets name find a line such as
    // name, tab, str. A failed assertion leaves this helper but not the test that called it.
    static void choose(QListWidget& list, std::string_view text)
    {
        // The length is passed because a string_view need not end in a zero byte. Without
        // Qt::MatchCaseSensitive the match ignores case.
        const auto found = list.findItems(QString::fromUtf8(text.data(), text.size()), Qt::MatchStartsWith);
        ASSERT_FALSE(found.empty()) << text;
        list.setCurrentItem(found.front());
    }

    // The venue has to be chosen first, since Tools and its Demo entry come from it.
    void openPanel()
    {
        pickMenu({"VENUE", "pick"});
        pickMenu({"Tools", "Demo"});
    }

    static int row(std::string_view title) { return rowTitled(title); }

    // A point 3 to the left of the row's right edge and 12 below its top, inside the part that
    // shows the field's text. It is computed from the row as it is laid out at the moment of the
    // call.
    static QPoint textOf(int row) { return {elem(row).right - 3, elem(row).top + 12}; }
};

// An item is shown and stored as the same text unless a colon splits it: green:2 shows green and
// stores 2. Items of two words gain quotes, but sum (x) stays as it is. $hue makes no item; in
// both lists here it lands in the variable named by the first word of the item before it, x after
// 'x y' and dark after dark blue.
TEST_F(Pickers, ChoiceItemsAreShownAndStoredByTheirRules)
{
    // The word after the closing bracket checks that parsing ends there.
    const auto items = parseChoiceItems("c=[red, green:2, dark blue, sum (x), 'x y':'q', $hue] ignored");
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const ChoiceItem& item : items)
        pairs.emplace_back(item.shown, item.value);
    EXPECT_THAT(pairs,
                ElementsAre(std::pair("red", "red"), std::pair("green", "2"), std::pair("'dark blue'", "'dark blue'"),
                            std::pair("sum (x)", "sum (x)"), std::pair("'x y'", "'q'")));
    EXPECT_EQ(getVariable("x"), "$hue");
    EXPECT_TRUE(parseChoiceItems("no list").empty());

    openPanel();
    const int field = row("red");
    click(views().panel->canvas(), textOf(field), Qt::RightButton);
    QListWidget& list = lines("ItemPickerDialog");
    // The lines are sorted, not in the order of the venue's list, and the quote puts 'dark blue'
    // ahead of the letters.
    EXPECT_THAT(texts(list), ElementsAre("'dark blue'", "green", "red"));
    EXPECT_EQ(getVariable("dark"), "$hue");

    // Gives an empty text when no line is current, so a missing selection shows as a failed
    // comparison and not as a null access.
    const auto current = [](QListWidget& shown) { return shown.currentItem() ? shown.currentItem()->text() : ""; };
    EXPECT_EQ(current(list), "red");
    // OK without a current line must report the error and leave the dialog open, since the next
    // steps go on with the same list.
    list.setCurrentItem(nullptr);
    pressButton(picker("ItemPickerDialog"), "OK");
    EXPECT_THAT(traceErrors(), HasSubstr("Please make a selection or cancel."));
    choose(list, "green");
    // The signal is emitted directly in place of a mouse double click. It closes the picker, so
    // list must not be used below this line.
    Q_EMIT list.itemDoubleClicked(list.currentItem());
    // Reads the row afresh on each call. The stored side of green:2 has to arrive in the title as
    // well as in the preset.
    const auto value = [field] { return std::pair(elemTitle(field), plainText(getElemPreset(field))); };
    EXPECT_EQ(value(), std::pair(std::string("2"), std::string("2")));
    EXPECT_FALSE(dialogs().picker);

    // It opens again on the item chosen, and OK alone keeps it.
    clearTrace();
    click(views().panel->canvas(), textOf(field), Qt::RightButton);
    // The field holds 2 by now, yet the current line is green, the shown side of the item.
    EXPECT_EQ(current(lines("ItemPickerDialog")), "green");
    pressButton(picker("ItemPickerDialog"), "OK");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(value(), std::pair(std::string("2"), std::string("2")));
}

TEST_F(Pickers, TheVariablePickerListsTheWorkspaceAndFillsAPad)
{
    // train begins with tr but must be listed, which tells hiding tr and the tr_ names apart from
    // hiding whatever starts with these two letters. The lambda f stands for the callables that
    // are left out.
    python("train = 5\ntr_x = 1\ntr = 2\ndf = pd.DataFrame({'a b': [1], 'c': [2]})\nf = lambda: 0");
    shell().showPane(Pane::Pad0);
    // The command goes to the active editor, so Pad 0 has to be shown first.
    activeEditor().command(Cmd::InsertVariableName);
    QListWidget& list = lines("VariablePickerDialog");
    // A superset is enough, because the workspace may hold further names.
    EXPECT_THAT(texts(list), testing::IsSupersetOf({"df\tpandas.core.frame.DataFrame", "train\tint"}));
    for (const std::string& line : texts(list))
        EXPECT_FALSE(line.starts_with("tr\t") || line.starts_with("tr_") || line.starts_with("f\t")) << line;

    choose(list, "df");
    // Double clicking a DataFrame keeps the dialog open and adds its columns to the same list,
    // indented by four blanks. Finding a b at index 1 shows that they follow directly below df.
    Q_EMIT list.itemDoubleClicked(list.currentItem());
    EXPECT_THAT(texts(list), testing::IsSupersetOf({"df\tpandas.core.frame.DataFrame", "    a b", "    c"}));
    EXPECT_EQ(texts(list).at(1), "    a b");
    choose(list, "    a b");
    pressButton(picker("VariablePickerDialog"), "Insert");
    // A name with a blank can't be written as an attribute, so the column comes out as df['a b'].
    EXPECT_THAT(text(Pane::Pad0), testing::EndsWith("\ndf['a b']"));
}

// Keys go to the Pad throughout and the list follows them. Letters move the current line, Enter
// and Tab accept it, and a blank closes the list.
TEST_F(Pickers, CompletionOffersAttributesAndTheGenWordsWhileTheEditorKeepsTheKeys)
{
    python("frame = pd.DataFrame({'a': [1]})");
    shell().showPane(Pane::Pad1);
    QTextEdit& pad = editor(Pane::Pad1);
    pad.clear();
    pad.setFocus();
    type(pad, "x = frame.me");
    QListWidget& list = lines("MethodPickerDialog");
    EXPECT_EQ(list.currentItem()->text(), "mean");
    // Typing me moves the current line but filters nothing out: __class__ is still listed.
    EXPECT_FALSE(list.findItems("__class__", Qt::MatchExactly).empty());
    type(pad, "d");
    EXPECT_EQ(list.currentItem()->text(), "median");
    // Enter is used up by accepting the name, so no line break reaches the Pad.
    type(pad, "\n");
    EXPECT_EQ(text(Pane::Pad1), "x = frame.median");
    EXPECT_FALSE(dialogs().picker);

    // With the picker closed, the same key is an ordinary line break again.
    type(pad, "\nframe.c");
    QListWidget& again = lines("MethodPickerDialog");
    QTest::keyClick(&pad, Qt::Key_Down);
    // Read from the list and not written out, since the second name depends on the installed
    // pandas.
    const std::string second = again.currentItem()->text().toStdString();
    // Unlike Enter, Tab inserts the name and leaves the picker open, until the blank below closes
    // it.
    type(pad, "\t");
    EXPECT_EQ(text(Pane::Pad1), "x = frame.median\nframe." + second);
    EXPECT_TRUE(dialogs().picker);
    type(pad, " ");
    EXPECT_FALSE(dialogs().picker);

    type(pad, "\nprint(frame.a.to");
    EXPECT_EQ(lines("MethodPickerDialog").currentItem()->text(), "to_clipboard");
    type(pad, "_li");
    EXPECT_EQ(lines("MethodPickerDialog").currentItem()->text(), "to_list");
    // Tab completes to_list, and the brackets typed after it close the call and the print.
    type(pad, "\t())");

    type(pad, "\ntr.gen.cs");
    EXPECT_EQ(lines("MethodPickerDialog").currentItem()->text(), "csv");
    type(pad, "; qqq");
    EXPECT_FALSE(dialogs().picker);
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(Pickers, TheVariablePickerFillsAPanelField)
{
    python("train = 5\nname = 'Ann'");
    openPanel();
    const int field = row("3");
    QWidget& canvas = views().panel->canvas();
    click(canvas, textOf(field));
    // The right click below is meant to fill a field that is already being edited, so the test
    // stops here if the left click opened none.
    ASSERT_EQ(shell().interaction().edit.row, field);
    click(canvas, textOf(field), Qt::RightButton);
    QListWidget& list = lines("VariablePickerDialog");
    choose(list, "name");
    // Content inserts the value that the name stands for, written as a Python literal with its
    // quotes, and not the name itself.
    pressButton(picker("VariablePickerDialog"), "Content");
    EXPECT_THAT(traceErrors(), testing::IsEmpty());
    EXPECT_EQ(plainText(getElemPreset(field)), "'Ann'");

    python("df = pd.DataFrame({'c': ['x', 'y', 'x']})");
    click(canvas, textOf(field));
    click(canvas, textOf(field), Qt::RightButton);
    QListWidget& again = lines("VariablePickerDialog");
    choose(again, "df");
    Q_EMIT again.itemDoubleClicked(again.currentItem());
    choose(again, "    c");
    // GenDict numbers the distinct values of the column from 1: x, y, x gives x 1 and y 2, and the
    // repeated x adds no entry.
    pressButton(picker("VariablePickerDialog"), "GenDict");
    EXPECT_EQ(plainText(getElemPreset(field)), "{'x': 1, 'y': 2}");
    EXPECT_EQ(genDictColumn, "c");

    click(canvas, textOf(field));
    click(canvas, textOf(field), Qt::RightButton);
    // A copy, because the key below changes the original. A key sent to the list must lengthen the
    // field's text by one character, wherever the cursor stands.
    const std::string before = views().diagram->interaction().edit.text;
    type(lines("VariablePickerDialog"), "7");
    EXPECT_EQ(views().diagram->interaction().edit.text.size(), before.size() + 1);
    EXPECT_NE(views().diagram->interaction().edit.text.find('7'), std::string::npos);
}

TEST_F(Pickers, TheDatasetListStoresTheSheetAndEmbedsSheets)
{
    // The x turns the whole column b into text, which is why its 2 comes back as '2' below while
    // column a stays numeric.
    loadFile(FileKind::Dataset, LoadFrom::CurrentFolder, writeHomeFile("t.csv", "a,b\n1,2\n3,x\n"));
    python("tr.gen.dataset(list)");
    QListWidget& list = lines("DatasetListDialog");
    EXPECT_EQ(texts(list).front(), "lst0 (Unassigned name)");
    auto* const edit = picker("DatasetListDialog").findChild<QLineEdit*>();
    // A blank can't stand in a Python name, so my list is stored as my_list.
    edit->setText("my list");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(python("my_list"), "[[1, '2'], [3, 'x']]");
    EXPECT_FALSE(dialogs().picker);

    python("tr.gen.dataset(dataframe)");
    EXPECT_THAT(texts(lines("DatasetListDialog")), ElementsAre("df0 (Unassigned name)", "t"));
    EXPECT_EQ(lines("DatasetListDialog").currentItem()->text(), "t");
    // Asking again keeps the open list; asking for another kind replaces it.
    const QDialog* const frames = &picker("DatasetListDialog");
    python("tr.gen.dataset(dataframe)");
    EXPECT_EQ(&picker("DatasetListDialog"), frames);
    python("tr.gen.dataset(series)");
    EXPECT_EQ(texts(lines("DatasetListDialog")).front(), "ser0 (Unassigned name)");
    closePicker();

    shell().operations().runCommand("Embed Dataset");
    QListWidget& sheets = lines("EmbedDatasetDialog");
    EXPECT_THAT(texts(sheets), ElementsAre("t"));
    // Pressed with nothing chosen, Embed reports the error and keeps the dialog, so sheets can be
    // used again below.
    pressButton(picker("EmbedDatasetDialog"), "Embed");
    EXPECT_THAT(traceErrors(), HasSubstr("Must make a selection first"));
    // Emptied first, so that whatever the report holds afterwards came from embedding the sheet.
    reportDocument().clear();
    choose(sheets, "t");
    Q_EMIT sheets.itemDoubleClicked(sheets.currentItem());
    EXPECT_FALSE(reportDocument().isEmpty());
}

TEST_F(Pickers, TheDatasetListMakesSeriesOfTheMarkedColumn)
{
    // Asks for the list anew on each call, so it also works after a Save that was refused.
    const auto storeSeries = [this](const char* name) {
        python("tr.gen.dataset(series)");
        picker("DatasetListDialog").findChild<QLineEdit*>()->setText(name);
        pressButton(picker("DatasetListDialog"), "Save");
    };
    loadFile(FileKind::Dataset, LoadFrom::CurrentFolder, writeHomeFile("t.csv", "a,b\n1,2\n3,x\n"));
    storeSeries("s");
    EXPECT_THAT(traceErrors(), HasSubstr("Mark a column X"));
    // Mark 2 selects b, so the columns of the file count from 1 here.
    curSheetSlot().columnMark[2] = ColumnMark::X;
    storeSeries("s");
    EXPECT_EQ(python("s.name, s.to_dict()"), "('b', {0: '2', 1: 'x'})");

    python("w = pd.Series([5.5, 6], index=['p', 'q'])\ntr.gen.load(w)");
    pressTool("Sheet");
    pickTab("SERIES");
    // The mark below goes to the current sheet, so a wrong tab must end the test.
    ASSERT_EQ(curSheetName(), "SERIES");
    curSheetSlot().columnMark[1] = ColumnMark::X;
    storeSeries("back");
    EXPECT_EQ(python("back.to_dict()"), "{'p': 5.5, 'q': 6.0}");
}

// The SERIES sheet pads the shorter of two Series with empty rows. A Series stored back from it took them as its own:
// [1.5, 2.5] at 10, 20 came back as six values, four of them NaN at NaN, and the index turned into floats.
TEST_F(Pickers, ASeriesStoredFromTheSeriesSheetHasTheValuesThatItShows)
{
    // The values and index hold what a conversion through text could spoil: a negative zero,
    // commas, a quote and a missing value. Because of its texts, the whole column comes back as
    // texts, with 3 as '3' and None as nan.
    python("long = pd.Series([-0.0, 'a,b', 'q\"r', None], index=['x', 'y,z', 3, 'n'])\ntr.gen.load(long)");
    python("short = pd.Series([1.5, 2.5], index=[10, 20])\ntr.gen.load(short)");
    pressTool("Sheet");
    pickTab("SERIES");
    // Each case pairs the column to mark with the index and values expected back. Column 1 holds
    // the values of short and column 3 those of long, although long was loaded first.
    const std::pair<int, std::string_view> cases[] = {
        {1, "([10, 20], [1.5, 2.5])"},
        {3, R"((['x', 'y,z', '3', 'n'], ['-0.0', 'a,b', 'q"r', nan]))"}, // columns that hold texts
    };
    for (const auto& [field, expected] : cases) {
        // Drops the mark of the case before, so that one column is marked X.
        curSheetSlot().columnMark.fill(ColumnMark::None);
        curSheetSlot().columnMark[field] = ColumnMark::X;
        python("tr.gen.dataset(series)");
        picker("DatasetListDialog").findChild<QLineEdit*>()->setText("back");
        pressButton(picker("DatasetListDialog"), "Save");
        EXPECT_EQ(python("print((back.index.tolist(), back.tolist()))"), expected) << field;
    }
    EXPECT_THAT(trace(), HasSubstr("Series  2 values: 'back'"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(Pickers, ADatasetButtonAsksForTheSheetThatReceivesItsRows)
{
    loadFile(FileKind::Dataset, LoadFrom::CurrentFolder, writeHomeFile("t.csv", "a\n1\n"));
    python("d = pd.DataFrame({'z': [4]})");
    shell().showPane(Pane::Report);
    ReportWindow& report = *views().report;
    report.doc().load({});
    insertMarker(report.doc(),
                 "<vqzt rl=\"54\" id=\"kept\">\n<vqzt rl=\"54\" id=\"kept\">\n"
                 "<vqzt rl=\"55 0 0 0\" id=\",a\"/>\n<vqzt rl=\"55\" id=\"0,5\"/>\n</vqzt>\n</vqzt>\n",
                 "", "", ButtonKind::Dataset);
    std::vector<std::string> offered;
    // Set up before the click that opens the dialog. The lines are copied out, since they are
    // compared after Save, when the dialog may be gone.
    expectDialog([&offered](QDialog& dialog) {
        QListWidget& list = *dialog.findChild<QListWidget*>();
        offered = texts(list);
        list.setCurrentRow(0);
        pressButton(dialog, "Save");
    });
    QCoreApplication::processEvents();
    click(*report.viewport(), report.buttonRect(docButtons(report.doc()).at(0)).center());
    // The sheet t is offered once, as the DataFrame that it already is.
    EXPECT_THAT(offered, ElementsAre("df0 (Unassigned name)", "kept (Button ID)", "d", "t"));
    EXPECT_EQ(curSheetName(), "df0");
    // The heading counts as a row, so the button's single row of data makes two.
    EXPECT_EQ(curSheetSlot().rowCount, 2);
}

TEST_F(Pickers, TheStoreDialogLoadsADataFrameAsASheet)
{
    loadFile(FileKind::Dataset, LoadFrom::CurrentFolder, writeHomeFile("t.csv", "a\n1\n"));
    python("d = pd.DataFrame({'z': [4, 5]})");
    python("tr.gen.dataset(sheet)");
    QListWidget& list = lines("StoreDialog");
    EXPECT_THAT(texts(list), ElementsAre("d", "t"));
    list.setCurrentItem(nullptr);
    pressButton(picker("StoreDialog"), "Load");
    EXPECT_THAT(traceErrors(), HasSubstr("Please make a selection or cancel."));
    choose(list, "d");
    pressButton(picker("StoreDialog"), "Load");
    EXPECT_EQ(curSheetName(), "d");
    // Two values and the heading row.
    EXPECT_EQ(curSheetSlot().rowCount, 3);
}

TEST_F(Pickers, SimulationControlAsksForRulesAndOpensTheInstallGuide)
{
    // The handler has to be in place before the command runs, because the dialog opens during that
    // call.
    expectDialog([](QDialog& dialog) {
        for (const QRadioButton* kind : dialog.findChildren<QRadioButton*>())
            EXPECT_FALSE(kind->isEnabled()) << "nothing reads " << kind->text().toStdString();
        pressButton(dialog, "Help");
    });
    shell().operations().runCommand("PN/SM to Automaton");
    EXPECT_THAT(traceErrors(), HasSubstr("Need to select at least one rule."));
    EXPECT_THAT(text(Pane::Guide), HasSubstr("Each Pad runs on one of them"));
}

// Derives from AppTest directly, because the SetUp of Pickers would start the application before
// the test can change the environment.
class PickersWithoutPython : public AppTest {};

TEST_F(PickersWithoutPython, SayThatTheWorkspaceDidNotAnswer)
{
    // Python looks for its standard library under PYTHONHOME when it initializes, so a folder that
    // doesn't exist makes that fail. It must be set before start().
    qputenv("PYTHONHOME", "/nowhere");
    start();
    showVariablePicker(VarPickerMode::Pad);
    EXPECT_THAT(traceErrors(), HasSubstr("dir() operation encountered a problem"));
    closePicker();
}

} // namespace
} // namespace tavrik::test
