// Venues and panels, worked with the mouse and the keyboard.

#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "data/view/load_file.h"
#include "diagrams/doc_loaders.h"
#include "documents/button_pictures.h"
#include "documents/buttons.h"
#include "documents/document.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/xml_text.h"
#include "panels/mimic_chain.h"
#include "panels/panel_hits.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/view/close_commands.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_commands.h"
#include "panels/view/panel_view.h"
#include "platform/files.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/canvas_geometry.h"
#include "shell/commands.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/operations.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "support/app_test.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

#include <QMenuBar>
#include <QTest>
#include <gmock/gmock.h>

namespace tavrik::test {
namespace {

using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;

// The tests look up rows by the id given here and compare what the cp code prints, so ids, presets
// and expected results must change together. For Run, $q is filled from the rows beneath it: the
// field "3" gives n=3 and the unchecked Flag gives flag=False, so dict($q) prints {'n': 3, 'flag':
// False}.
constexpr std::string_view demoVenue = R"x(<vqzt rl="0" id="">
<vqzt rl="b110" id="Tools">
  <vqzt rl="12" id="Demo" cp="Demo">
    <vqzt rl="1d" id="Run" cp="dict($q)"><vqzt rl="222" id="3" cp="n="/><vqzt rl="25" id="Flag" cp="flag="/></vqzt>
  </vqzt>
  <vqzt rl="12" id="Other" cp="Other">
    <vqzt rl="1d" id="Pick" cp="m">
      <vqzt rl="24" id="Choice" cp="m"><vqzt rl="23" id="First" cp="1"/><vqzt rl="25" id="Second" cp="2"/></vqzt>
    </vqzt>
    <vqzt rl="1d" id="Sum" cp="$x.sum()"/>
    <vqzt rl="1d" id="Series" cp="pd.Series([1.5, 22.25])"/>
    <vqzt rl="1d" id="Keep" cp="$r=dict($q)"><vqzt rl="222" id="4" cp="k="/></vqzt>
  </vqzt>
</vqzt></vqzt>)x";

// SetUp leaves the application unstarted. A test calls start() itself or through openDemo(), and
// can therefore write a further venue first, as the one with "loops" does.
class PanelWork : public AppTest {
protected:
    void SetUp() override { writeDataFile("Venues/demo.vn.xml", demoVenue); }

    // Picking the venue brings its Tools menu into the menu bar, so the two picks can't change
    // places. The Trace is cleared last, so that a test sees just the output it causes.
    void openDemo(const std::string& panel = "Demo")
    {
        start();
        pickMenu({"VENUE", "demo"});
        pickMenu({"Tools", panel});
        clearTrace();
    }

    static QWidget& canvas() { return views().panel->canvas(); }

    // The result is an element index. Where a row is a label with its field beneath, the tests
    // reach the field as row(title) + 1.
    static int row(std::string_view title) { return rowTitled(title); }
    // A point near the right end of a row falls on its text, clear of the icon, and leaves the
    // caret behind the last character. With right = 200 and top = 40 it is (197, 52).
    static QPoint textEnd(int row) { return {elem(row).right - 3, elem(row).top + 12}; }
    static void clickText(std::string_view title) { click(canvas(), textEnd(row(title))); }
    // The icon folds and unfolds the rows beneath an Operator, where a click on the text runs it.
    static void clickIcon(std::string_view title)
    {
        click(canvas(), {elem(row(title)).left + 12, elem(row(title)).top + 12});
    }

    // Clearing first limits the result to the output of this click. The Trace is read as soon as
    // the click returns, so the run has to be complete by then. A row that prints nothing gives an
    // empty string.
    static std::string run(std::string_view title)
    {
        clearTrace();
        clickText(title);
        return std::string(trim(trace()));
    }

    // A failed ASSERT returns from this helper alone, and the test that called it goes on with its
    // next line.
    static void pressToolbar(std::string_view title, std::string_view label)
    {
        // The hover selects the row, and the toolbar is then looked up for the selected element;
        // without it the toolbar would be that of the row selected before.
        hover(canvas(), textEnd(row(title)));
        int button = toolbarOf(shell().panelState().selection.element);
        ASSERT_NE(button, 0);
        // The buttons are consecutive elements, so the search steps from the first one until the
        // id matches. The bound turns a label that isn't there into a failed test instead of a
        // walk past the end of the level.
        while (getElemId(button) != label)
            ASSERT_LT(++button, levelEnd[1]);
        click(canvas(), {elem(button).left + 9, elem(button).top + 9});
    }

    // The menu choice and the answer to the question are both laid down before the right click
    // that calls for them. The click lands 5 pixels above the lower edge, away from the rows at
    // the top.
    void closePanel()
    {
        expectPopup({"Close Panel"});
        expectButton("OK");
        click(canvas(), {canvas().width() / 2, canvas().height() - 5}, Qt::RightButton);
    }

    /// Records a run of Run with Flag checked and one of Pick in a new Mimic, and starts to play them back.
    void playRecordedRuns()
    {
        openDemo();
        ASSERT_TRUE(loadActor(writeDataFile("steps.xml", R"(<vqzt rl="0" id=""><vqzt rl="3010" id="Steps"/></vqzt>)")));
        // The flag is set just around the two runs to be recorded. It is cleared before playback,
        // so that the steps played back aren't recorded in their turn.
        settings().sys3Flags.set(Sys3::CopyToMimic);
        clickText("Flag");
        clickText("Run");
        pickMenu({"Tools", "Other"});
        clickText("Pick");
        settings().sys3Flags.clear(Sys3::CopyToMimic);
        shell().showDiagramView(DiagramView::Mimic);
        shell().operations().runCommand("Run Mimic");
    }

    // The file name makes the sheet known to Python as "small". Mark 1 belongs to the first data
    // column: with "a,b", "1,2" and "3,4", $x.sum() gives 1 + 3 = 4 from column a, not the 6 of
    // column b.
    void loadSheet(std::string_view csv)
    {
        drop({writeDataFile("DataSpace/small.csv", csv)});
        curSheetSlot().columnMark[1] = ColumnMark::X;
    }
};

TEST_F(PanelWork, FieldsAndBoxesReachTheProgram)
{
    openDemo();
    // The menu of a venue stands just before the last one in the bar, hence size() - 2.
    const QList<QAction*> menus = window().menuBar()->actions();
    EXPECT_EQ(menus.at(menus.size() - 2)->text(), "Tools");
    EXPECT_EQ(run("Run"), "{'n': 3, 'flag': False}");

    clickText("3");
    // The click put the caret behind the 3, so the typed 0 makes 30.
    type(canvas(), "0");
    clickText("Flag");
    EXPECT_EQ(run("Run"), "{'n': 30, 'flag': True}");

    // Folding Run hides its rows from view, but their values must still reach the program.
    clickIcon("Run");
    EXPECT_TRUE(paintedRect(elem(row("Flag"))).empty());
    EXPECT_EQ(run("Run"), "{'n': 30, 'flag': True}");

    // Opening a panel a second time adds no tab and reports an error instead.
    clearTrace();
    pickMenu({"Tools", "Demo"});
    EXPECT_EQ(views().panel->tabs().count(), 1);
    EXPECT_THAT(traceErrors(), HasSubstr("Panel with that name is already open."));
}

TEST_F(PanelWork, KeysEditOnlyWhatIsSelected)
{
    openDemo();
    const int field = row("3");
    const auto value = [field] { return plainText(getElemPreset(field)); };
    clickText("3");
    type(canvas(), "+ab");
    // The double click at the end of "3+ab" selects the word "ab". F5 must leave it alone, and one
    // Backspace then takes away both letters, which leaves "3+".
    QTest::mouseDClick(&canvas(), Qt::LeftButton, {}, textEnd(field));
    QTest::keyClick(&canvas(), Qt::Key_F5);
    EXPECT_EQ(value(), "3+ab");
    QTest::keyClick(&canvas(), Qt::Key_Backspace);
    EXPECT_EQ(value(), "3+");

    // The field now reads 3+len("é&lt;"). Home and Left put the caret at the start, where Left has
    // nowhere to go, Delete takes the 3 and 4 replaces it. The result is 4 + 5 = 9, since é counts
    // as one character and &lt; stays four. Decoding the entity would give 6, and counting é as
    // two bytes would give 10.
    type(canvas(), "len(\"é&lt;\")");
    QTest::keyClick(&canvas(), Qt::Key_Home);
    QTest::keyClick(&canvas(), Qt::Key_Left);
    QTest::keyClick(&canvas(), Qt::Key_Delete);
    type(canvas(), "4");
    EXPECT_EQ(run("Run"), "{'n': 9, 'flag': False}");
}

TEST_F(PanelWork, OptionsAndMarkedColumnsReachTheProgram)
{
    openDemo("Other");
    EXPECT_EQ(run("Pick"), "1");
    clickText("Second");
    // A second click on the chosen option must not uncheck it, as it would a plain check box.
    clickText("Second");
    EXPECT_TRUE(elem(row("First")).is(ElemType::UncheckedBox));
    EXPECT_EQ(run("Pick"), "2");

    EXPECT_EQ(run("Keep"), "{'k': 4}") << "a drafted Operator names its result";
    EXPECT_THAT(python("print(tr0)"), HasSubstr("'k': 4"));

    // No column is marked X yet, so the run has to name the missing source. The pattern accepts
    // any sheet name.
    EXPECT_THAT(run("Sum"), testing::ContainsRegex("missing sources in the sheet \"[^\"]*\": X"));
    loadSheet("a,b\n1,2\n3,4\n");
    EXPECT_EQ(run("Sum"), "4");
}

TEST_F(PanelWork, TheToolbarRunsIntoTheReportAndTheSeriesList)
{
    openDemo("Other");
    pressToolbar("Series", "exec");
    EXPECT_THAT(text(Pane::Report), HasSubstr("22.25"));
    // The Report takes the output of that one run; a script run afterwards must write to the
    // Trace.
    EXPECT_EQ(python("print(7)"), "7") << "later output goes to Trace again";

    pressToolbar("Series", "execlist");
    // The list has to be filled by execlist before it can be paged; a top above 0 shows that it
    // moved.
    expectPopup({"Page Series Down"});
    click(canvas(), {canvas().width() - 30, 40}, Qt::RightButton);
    EXPECT_GT(shell().panelState().series.top, 0);

    pressToolbar("Series", "execbut");
    ASSERT_EQ(docButtons(reportDocument()).size(), 1u);
    EXPECT_EQ(docButtons(reportDocument()).front().marker->caption, "Series") << "named for its Operator";
    EXPECT_NE(buttonPicture(ButtonKind::Operator, "Series"), buttonPicture(ButtonKind::Operator));
    // The payload of the button is enough to rebuild a panel for the Operator, whose Execute row
    // then runs it.
    showInterimPanel(docButtons(reportDocument()).front().marker->payload());
    EXPECT_THAT(run("Execute"), HasSubstr("22.25"));
}

TEST_F(PanelWork, ARunToTheReportLeavesLaterRunsInTheTrace)
{
    openDemo();
    pressToolbar("Run", "exec");
    EXPECT_THAT(text(Pane::Report), HasSubstr("{'n': 3, 'flag': False}"));
    // A run that names no output of its own, as a timer's or a dataset list's, writes to the Trace.
    clearTrace();
    runScript("print(6*7)");
    EXPECT_EQ(trim(trace()), "42");
    EXPECT_THAT(text(Pane::Report), Not(HasSubstr("42")));
}

TEST_F(PanelWork, AVerboseRunShowsItsPythonAndTheNextRunDoesNot)
{
    openDemo();
    // The command acts on the selected element, so the selection is set directly instead of by a
    // click, which would run the Operator.
    shell().panelState().selection.element = row("Run");
    clearTrace();
    shell().commandTo(Pane::Panel, Cmd::VerboseExecution);
    // The Trace shows the values gathered for $q, then the code as it was run, with $q replaced
    // and the result bound to tr0, and last the printed result.
    EXPECT_THAT(trace(), AllOf(HasSubstr("$q n=3\n"), HasSubstr("tr0=dict(n=3,flag=False)\n"),
                               EndsWith("{'n': 3, 'flag': False}\n")));
    // run() compares the whole Trace, so a verbose setting that outlived its run would show up
    // here as extra lines.
    EXPECT_EQ(run("Run"), "{'n': 3, 'flag': False}");
}

TEST_F(PanelWork, AnEmbeddedOperatorRunsWithItsValues)
{
    openDemo();
    // Flag is checked before the Operator is embedded. The True found later therefore comes from
    // the values kept in the button, as the venue itself starts with False.
    clickText("Flag");
    shell().panelState().selection.element = row("Run");
    settings().sys3Flags.set(Sys3::EmbedAsButton);
    shell().operations().execElement({}, {}, {.output = RunOutput::Report});
    ASSERT_EQ(docButtons(reportDocument()).size(), 1u);
    showInterimPanel(docButtons(reportDocument()).front().marker->payload());
    EXPECT_EQ(run("Run"), "{'n': 3, 'flag': True}");
}

TEST_F(PanelWork, APresetOpensInTheFormulaWindowOnlyOverWhatTheUserKeeps)
{
    openDemo();
    shell().showPane(Pane::Formula);
    type(view(Pane::Formula), "scratch = 1");
    shell().showPane(Pane::Panel);
    // Cancel has to come first, because No gives up the text: after it "scratch" is gone, and
    // there would be nothing left for Cancel to keep.
    for (const std::string answer : {"Cancel", "No"}) {
        shell().panelState().selection.element = row("Run");
        expectButton(answer);
        shell().commandTo(Pane::Panel, Cmd::EditInFormula);
        EXPECT_EQ(text(Pane::Formula).find("scratch") != std::string::npos, answer == "Cancel");
    }
}

TEST_F(PanelWork, ClosingShowsTheNeighbourAndAtLastThePad)
{
    openDemo();
    pickMenu({"Tools", "Other"});
    // Demo is closed while Other is still open, so Other must come forward and be able to run
    // Pick. Closing that one too leaves no panel, and Pad0 takes the place of the panel view.
    pickTab("Demo");
    closePanel();
    EXPECT_EQ(run("Pick"), "1");
    closePanel();
    EXPECT_TRUE(view(Pane::Pad0).isVisible());
    EXPECT_FALSE(views().panel->isVisible());
}

TEST_F(PanelWork, OpenPanelsAreSavedByTheirMenuPathsAndOpenByThem)
{
    openDemo();
    shell().saveSettings();
    // The saved path is made of the venue's file name without its ending, the menu and the panel.
    // The same path with @ in front opens the panel below.
    EXPECT_THAT(readFile(dataRoot() + "/vqzt_set.xml").value(), HasSubstr("demo/Tools/Demo"));
    closePanel();
    pickMenu({"VENUE", "demo"});
    shell().operations().selectByName("@demo/Tools/Demo");
    EXPECT_EQ(run("Run"), "{'n': 3, 'flag': False}");
}

TEST_F(PanelWork, TheSystemPanelsOpenAndApplyTheirValues)
{
    start();
    for (const char* name : {".About", ".Munge", ".Processor", ".SchemaSIO", ".Cell", ".Element", ".Passage", ".place",
                             ".trans", ".gates", ".SIO", "Gate", ".Properties"})
        openPanelByName(name);
    // The test opens no venue panel, so the count equals the thirteen names and shows that each of
    // them opened.
    EXPECT_EQ(panelCount, 13);
    clickText("Disable Tavrik tooltips");
    EXPECT_EQ(run("Apply options"), "Options applied.");
    EXPECT_TRUE(settings().sys3Flags.has(Sys3::NoTooltips));

    const int element = levelFirst[curLevel];
    // The old title is kept for comparison, as Apply changes the element itself. The typed
    // ampersand checks that a character with a meaning in XML comes through unharmed.
    const std::string title = elemTitle(element);
    openPropertyPanel(".Element", element);
    click(canvas(), textEnd(row("Label") + 1));
    type(canvas(), " & more");
    clickText("Apply");
    EXPECT_EQ(elemTitle(element), title + " & more");
    EXPECT_EQ(traceErrors(), "");

    // Return ends the one-line label, where it broke the line and moved the rows below under the pointer; the
    // program takes lines.
    const std::string program = plainText(getElemCode(element));
    const int belowTop = paintedRect(elem(row("Program"))).top;
    click(canvas(), textEnd(row("Label") + 1));
    QTest::keyClick(&canvas(), Qt::Key_End);
    type(canvas(), "!\n");
    // Row 0 means that no field is being edited any more.
    EXPECT_EQ(shell().interaction().edit.row, 0);
    EXPECT_EQ(paintedRect(elem(row("Program"))).top, belowTop) << "the rows below stay";
    click(canvas(), textEnd(row("Program") + 1));
    QTest::keyClick(&canvas(), Qt::Key_End);
    type(canvas(), "a=1\nb=2");
    clickText("Apply");
    EXPECT_EQ(elemTitle(element), title + " & more!");
    EXPECT_EQ(plainText(getElemCode(element)), program + "a=1\nb=2");
}

TEST_F(PanelWork, EveryMungeOperatorRuns)
{
    start();
    // The third row repeats the second and the last lacks its b, so that both dropping duplicates
    // and filling gaps have something to do.
    loadSheet("a,b\n3,2\n1,4\n1,4\n5,\n");
    openPanelByName(".Munge");
    // Clicks go to the coordinates of a row, so the view is made tall enough to hold the whole
    // panel.
    views().panel->resize(views().panel->width(), 2000);
    pressToolbar("Drop duplicate rows", "munge");
    // Three rows are left of the four, and rowCount is one more than that; had nothing been
    // dropped it would be 5.
    EXPECT_EQ(curSheetSlot().rowCount, 4);
    curSheetSlot().columnMark[1] = ColumnMark::X;
    // The order matters. Filling first turns the missing b into 0, so the next step finds no row
    // to drop. Sorting by a (3, 1, 5) then puts b in the order 4, 2, 0. The X columns go last,
    // because steps before that need them.
    for (const char* title : {"Fill missing values", "Drop rows with missing values", "Sort rows by X", "Renumber rows",
                              "Convert X to numbers", "Standardise X", "Summary statistics", "Column types",
                              "Missing values by column", "Drop the X columns"}) {
        EXPECT_NE(run(title), "") << title;
        EXPECT_EQ(traceErrors(), "") << title;
    }
    EXPECT_EQ(python("print(list(small.b))"), "[4.0, 2.0, 0.0]");
}

// With rows selected, a Munge Operator changed a copy of those rows: the DataFrame stayed as it was, and its reload
// showed the copy as a new sheet "tr_temp". It says that it works on the whole DataFrame, and changes nothing.
TEST_F(PanelWork, AMungeOperatorRefusesASelectionOfRows)
{
    start();
    loadSheet("a,b\n3,2\n1,4\n5,\n");
    openPanelByName(".Munge");
    views().panel->resize(views().panel->width(), 2000);
    // Rows count from 0, so this selects the first and the third. The survey has to follow a
    // change of the selection, here as well as after clearing it below.
    selectSheetRows(noNode, "[0, 2]");
    surveySheetRowSelection();
    for (const char* title : {"Standardise X", "Drop rows with missing values"}) {
        EXPECT_EQ(run(title),
                  "A Munge Operator changes the whole DataFrame: press Clear to drop the selection of rows.")
            << title;
        EXPECT_NE(traceErrors(), "");
    }
    // The toolbar is a second way to run the Operator and must refuse as well, leaving "small" as
    // the current sheet.
    pressToolbar("Drop rows with missing values", "munge");
    EXPECT_EQ(curSheetSlot().name, "small");
    EXPECT_EQ(python("print(small.values.tolist())"), "[[3.0, 2.0], [1.0, 4.0], [5.0, nan]]");

    // Operators that only read the rows still see the selection.
    EXPECT_THAT(run("Summary statistics"), HasSubstr("count  2.0"));
    clearSheetRowSelection();
    surveySheetRowSelection();
    // With the selection cleared the same Operator works, and drops the third row for its missing
    // b.
    run("Drop rows with missing values");
    EXPECT_EQ(python("print(small.values.tolist())"), "[[3.0, 2.0], [1.0, 4.0]]");
}

TEST_F(PanelWork, TheSystemPanelsPassOnWhatIsTyped)
{
    start();
    loadSheet("a,b\n3,2\n1,4\n");
    const auto fillIn = [](int label, std::string_view value) {
        click(canvas(), textEnd(label + 1));
        type(canvas(), value);
    };
    openPanelByName(".Munge");
    clickIcon("Keep rows that match");
    // The typed quotes are part of the value. Of the rows (3, 2) and (1, 4) just the first has a >
    // 2, which leaves [2] in b.
    fillIn(row("Condition, in quotes"), "'a > 2'");
    clickText("Keep rows that match");
    EXPECT_EQ(python("print(list(small.b))"), "[2]");

    openPanelByName(".Properties");
    clickText("Options");
    clickText("Spreadsheets and plots");
    fillIn(row("Minimum digits"), "3");
    EXPECT_EQ(run("Apply formats"), "Formats applied.");
    EXPECT_EQ(settings().sys4Flags.get(Sys4Word::minimumDigits), 3);

    openPanelByName(".SchemaSIO");
    // The script names small.csv on disk, which loadSheet wrote above; the text goes straight into
    // the field without being typed.
    setFieldValue(row("Build the SIO package") + 1,
                  "tr.gen(notoolbar)\ntr.inset(primeSIO,'',0)\ntr.inset(transfer,'" + dataRoot() +
                      "/DataSpace/small.csv;DataSpace;sheet',0)\ntr.inset(buildSIO,'',0)\n");
    expectFileDialog(dataRoot() + "/built.sio");
    clickText("Build the SIO package");
    EXPECT_TRUE(fileExists(dataRoot() + "/built.sio"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(PanelWork, RunsAreRecordedInMimicAndPlayedBackInOneTab)
{
    playRecordedRuns();
    // Each press runs the step on show and brings up the next, so Pick can be found by its title
    // right after Run. Flag is True because the recorded step keeps the value it ran with.
    pressToolbar("Run", "exec");
    pressToolbar("Pick", "exec");
    EXPECT_THAT(text(Pane::Report), HasSubstr("{'n': 3, 'flag': True}\n\n1"));
    EXPECT_EQ(currentPanel().name, "Mimic");
    // The three panels are Demo, Other and one Mimic panel that both steps shared.
    EXPECT_EQ(panelCount, 3);
}

TEST_F(PanelWork, AMimicThatHoldsRecordedRunsIsOfferedForSavingBeforeAnotherReplacesIt)
{
    openDemo();
    const std::string steps = writeDataFile("steps.xml", R"(<vqzt rl="0" id=""><vqzt rl="3010" id="Steps"/></vqzt>)");
    ASSERT_TRUE(loadActor(steps));
    ASSERT_TRUE(loadActor(steps)) << "nothing recorded, nothing to ask";
    settings().sys3Flags.set(Sys3::CopyToMimic);
    clickText("Run");
    settings().sys3Flags.clear(Sys3::CopyToMimic);

    const std::string other = writeDataFile("other.xml", R"(<vqzt rl="0" id=""><vqzt rl="3010" id="Other"/></vqzt>)");
    shell().showDiagramView(DiagramView::Mimic);
    // Cancel comes first, since No replaces the Mimic and its recorded runs. The path tells which
    // of the two files is loaded after each answer.
    for (const std::string answer : {"Cancel", "No"}) {
        expectFileDialog(other);
        expectButton(answer);
        pickMenu({"FILE", "Load Mimic from XML file..."});
        EXPECT_EQ(documents().slot(actorDocSlot).path, answer == "No" ? other : steps);
    }

    // Exit asks about recorded runs too.
    settings().sys3Flags.set(Sys3::CopyToMimic);
    pickMenu({"Tools", "Demo"});
    clickText("Run");
    settings().sys3Flags.clear(Sys3::CopyToMimic);
    expectButton("Cancel");
    pickMenu({"FILE", "Exit"});
    EXPECT_TRUE(window().isVisible());
}

TEST_F(PanelWork, AVenueStillOpensItsPanelsAfterItsDiagramIsClosed)
{
    openDemo();
    ASSERT_TRUE(loadFile(FileKind::Diagram, LoadFrom::Venues, dataRoot() + "/Venues/demo.vn.xml"));
    // The end of the user's slots is noted while the diagram is open, so that one less proves it
    // closed before the menu is tried again.
    const DocSlotId open = documents().userEnd;
    expectButton("OK");
    closeCurrent();
    EXPECT_EQ(documents().userEnd, open - 1);
    pickMenu({"Tools", "Other"});
    EXPECT_EQ(run("Pick"), "1");
}

TEST_F(PanelWork, CloseClearsAPadAndClosesASheet)
{
    start();
    expectButton("Cancel");
    closeCurrent();
    EXPECT_NE(text(Pane::Pad0), "");
    expectButton("OK");
    closeCurrent();
    EXPECT_EQ(text(Pane::Pad0), "");

    loadSheet("a\n1\n");
    expectButton("OK");
    closeCurrent();
    EXPECT_EQ(findDataSlot("small"), noDataSlot);
    // Closing the sheet must still leave a current sheet with a root.
    EXPECT_NE(curSheetSlot().root, noNode);
}

TEST_F(PanelWork, AnOperatorThatRunsItselfStopsWithAWord)
{
    // Each run starts itself twice, so that only a stop of the whole chain ends it soon.
    writeDataFile("Venues/loops.vn.xml", R"x(<vqzt rl="0" id=""><vqzt rl="b110" id="Loops"><vqzt rl="12" id="L" cp="L">
<vqzt rl="1d" id="Again" cp="tr_runs = globals().get('tr_runs', 0) + 1&#x0a;tr.gen.panel('@loops/Loops/L, Again', 1)&#x0a;tr.gen.panel('@loops/Loops/L, Again', 1)"/>
</vqzt></vqzt></vqzt>)x");
    // The venue is written before the start, as demo is in SetUp.
    start();
    pickMenu({"VENUE", "loops"});
    pickMenu({"Loops", "L"});
    run("Again");
    EXPECT_EQ(traceErrors(), "Scripts have started one another 40 deep, as an Operator that runs itself does: the run "
                             "stops here.\n");
    // A limit on depth alone would let the second call of each run start a new branch, close to 2
    // to the power of 40 runs in all. A count of exactly 40 shows that those second calls no
    // longer ran.
    EXPECT_EQ(python("print(tr_runs)"), "40");

    // The next run starts afresh.
    python("tr_runs = 0");
    // With the counter back at 0, a second 40 shows that neither the depth nor the stop was
    // carried over from the run before.
    run("Again");
    EXPECT_EQ(python("print(tr_runs)"), "40");
    EXPECT_EQ(python("print(6 * 7)"), "42");
}

TEST_F(PanelWork, AMimicRunEndsWithAWordWhenItsStepsAreReplaced)
{
    playRecordedRuns();
    ASSERT_EQ(currentPanel().name, "Mimic");

    // The new Mimic takes the freed nodes of the old one, so a chain that went on would walk into its panel.
    const std::string other = writeDataFile("other.xml", R"x(<vqzt rl="0" id=""><vqzt rl="3010" id="Other">
<vqzt rl="12" id="Q" cp="Q"><vqzt rl="1d" id="Zap" cp="print('zap')"/></vqzt>
<vqzt rl="12" id="R" cp="R"><vqzt rl="1d" id="Zip" cp="print('zip')"/></vqzt></vqzt></vqzt>)x");
    shell().showDiagramView(DiagramView::Mimic);
    expectFileDialog(other);
    expectButton("No");
    pickMenu({"FILE", "Load Mimic from XML file..."});
    clearTrace();
    // The panel of the old step is still open and can be run, but going on to the next step must
    // find that its diagram is gone.
    pressToolbar("Run", "exec");
    EXPECT_EQ(traceErrors(), "The Mimic run ends here: the diagram that held its steps was closed or replaced.\n");
    // Both Operators of the other Mimic begin with Z, so one check over the rows of the current
    // panel covers them.
    for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row)
        EXPECT_THAT(elemTitle(row), testing::Not(testing::StartsWith("Z"))) << "a step of the other Mimic";

    // Outside a run, a click runs the Operator again.
    pickMenu({"Tools", "Demo"});
    EXPECT_EQ(run("Run"), "{'n': 3, 'flag': False}");
}

} // namespace
} // namespace tavrik::test
