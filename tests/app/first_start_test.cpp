// What the installation brings: the welcome guide, the option lists, the palette and the sample diagrams.

#include "data/font_names.h"
#include "diagrams/element_edit.h"
#include "diagrams/option_lists.h"
#include "diagrams/palette.h"
#include "diagrams/view/diagram_canvas.h"
#include "diagrams/view/element_clicks.h"
#include "documents/buttons.h"
#include "documents/view/guide_window.h"
#include "documents/view/report_window.h"
#include "elements/xml_text.h"
#include "operations/named_commands.h"
#include "panels/panel_hits.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_commands.h"
#include "panels/view/panel_view.h"
#include "platform/files.h"
#include "platform/text.h"
#include "shell/commands.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/operations.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "support/canvas_test.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

#include <QDir>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollBar>

#include <sys/wait.h>
#include <unistd.h>

namespace tavrik::test {
namespace {

using testing::HasSubstr;

/// The buttons of the welcome guide.
enum Step { Load, Mark, OpenRegression, OpenPlots, ShowReport, AllAtOnce };

// Drives the running workbench as a user would, with clicks on buttons, tabs and rows that are
// looked up by name. Apart from inEarlierRun, the helpers need start() to have run. Positions are
// measured just before each click, because an earlier step may have scrolled or redrawn the view.
class FirstStart : public CanvasTest {
protected:
    /// A process starts the workbench once, so the run before this one takes place in a child.
    static void inEarlierRun(const std::function<void()>& run)
    {
        // Output still buffered at the fork would be copied into the child and printed twice.
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            run();
            std::fflush(nullptr);
            // A failed expectation in the child is recorded only in the child's memory, so the
            // exit code carries it over: 1 for a failure, 0 for none. _exit skips the exit
            // handlers and the flushing of stdio, hence the flush above.
            _exit(HasFailure());
        }
        // If waitpid fails, the status stays -1 and the assertion below still fails. A child
        // killed by a signal gives a nonzero status as well.
        int status = -1;
        waitpid(child, &status, 0);
        ASSERT_EQ(status, 0);
    }

    static void expectFilledMenus(const QWidget& menu)
    {
        for (const QAction* item : menu.actions()) {
            if (QMenu* submenu = item->menu()) {
                // Gives a menu that is filled on opening the chance to do so before it is checked
                // and its own submenus are visited.
                Q_EMIT submenu->aboutToShow();
                EXPECT_FALSE(submenu->isEmpty()) << item->text().toStdString();
                expectFilledMenus(*submenu);
            }
        }
    }

    static void press(ButtonWindow& window, const DocButton& button)
    {
        // Moving the cursor to the button scrolls it into view. The events have to run before
        // buttonRect is asked, or the click could land where the button was before.
        window.setTextCursor(button.place);
        window.ensureCursorVisible();
        QCoreApplication::processEvents();
        click(*window.viewport(), window.buttonRect(button).center());
    }

    void follow(Step step)
    {
        // Goes back to the guide each time, since the step before may have left another view in
        // front. The Step value is the index of the button, so the enum must keep the order of the
        // buttons in the guide: ShowReport is 4, the fifth button.
        pressTool("Doc");
        pickTab("Guide");
        press(*views().guide, docButtons(guideDocument()).at(step));
    }

    static int panelRow(std::string_view titleOrCode)
    {
        // The first row whose title or code matches wins. Without a match the failure is recorded
        // but the caller carries on with row 0.
        for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row)
            if (elemTitle(row) == titleOrCode || getElemCode(row) == titleOrCode)
                return row;
        ADD_FAILURE() << "no row " << titleOrCode;
        return 0;
    }

    static QWidget& panel() { return views().panel->canvas(); }
    static QPoint onText(std::string_view title)
    {
        views().panel->redraw();
        const QRect box = boxOf(panelRow(title));
        return {box.right() - 6, box.center().y()};
    }

    /// Presses one of the small buttons beside an Operator, counted from the top.
    static void pressBeside(std::string_view title, int button)
    {
        // The hover has to come first, because the toolbar is found through the selected element.
        // Buttons follow the toolbar's own element: with the toolbar at 40, button 0 is 41 and
        // button 1 is 42.
        hover(panel(), onText(title));
        click(panel(), boxOf(toolbarOf(shell().panelState().selection.element) + 1 + button).center());
    }

    /// Pictures and buttons.
    static int objectsIn(Pane pane) { return editor(pane).toPlainText().count(QChar::ObjectReplacementCharacter); }

    void openSample(const std::string& name)
    {
        drop({dataRoot() + "/DataSpace/" + name});
        QApplication::processEvents();
        clearTrace();
    }
};

// numpy, pandas and pyplot are imported behind the window as it comes up, and say nothing.
TEST_F(FirstStart, IsQuietAndHasTheLibrariesImportedInTheBackground)
{
    start();
    EXPECT_EQ(traceErrors(), "");
    EXPECT_TRUE(view(Pane::Guide).isVisible());
    EXPECT_THAT(text(Pane::Guide), testing::StartsWith("Welcome"));
    expectFilledMenus(*window().menuBar());
    EXPECT_EQ(python("print([name for name in ('numpy', 'pandas', 'matplotlib.pyplot') if name in sys.modules])"),
              "['numpy', 'pandas', 'matplotlib.pyplot']");
    // Uses np, plt and pd without importing them. Figure number 1 shows that no figure was open
    // before, and closing all of them leaves none for the step below.
    EXPECT_EQ(python("print(type(np).__name__, plt.figure().number, pd.Series([1, 2]).sum()); plt.close('all')"),
              "module 1 3");

    follow(AllAtOnce);
    EXPECT_TRUE(view(Pane::Report).isVisible());
    EXPECT_EQ(objectsIn(Pane::Report), 1);
    // Printed text must come back here again after the button has filled the Report.
    EXPECT_EQ(python("print('not in the Report')"), "not in the Report");
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(FirstStart, TheGuideLeadsToAReportThatOutlivesARestart)
{
    inEarlierRun([this] {
        start();
        // Changes the folder of the child alone; the second run keeps its own.
        QDir::setCurrent("/");
        for (const Step step : {Load, Mark, OpenRegression})
            follow(step);
        pressBeside("Linear regression", 0);
        follow(OpenPlots);
        pressBeside("Scatter plot", 0);
        pressBeside("Scatter plot", 1);
        follow(ShowReport);
        // The answer to the dialog is set up before the menu item that opens it.
        expectFileDialog(homeFolder() + "/first.rtf");
        pickMenu({"FILE", "Save Report As RTF file..."});
        EXPECT_EQ(traceErrors(), "");
        EXPECT_TRUE(window().close());
    });

    start();
    expectFilledMenus(*window().menuBar());
    // The sheet was loaded only in the child, whose memory is gone, so its name can only come from
    // what that run left on disk.
    EXPECT_EQ(curSheetName(), "homes");
    // A hidden panel view counts as 0, so the panels must be both restored and on show.
    EXPECT_EQ(views().panel->isVisible() ? panelCount : 0, 2);
    EXPECT_THAT(text(Pane::Report), testing::ContainsRegex("Dep. Variable: +price +R-squared: +0.801"));
    EXPECT_EQ(objectsIn(Pane::Report), 2);

    follow(Mark);
    follow(ShowReport);
    press(*views().report, docButtons(reportDocument()).at(0));
    click(panel(), onText("Execute"));
    EXPECT_EQ(objectsIn(Pane::Trace), 1);
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(FirstStart, ThePadSamplesRunAsTheyStand)
{
    start();
    for (const Pane pad : {Pane::Pad0, Pane::Pad1, Pane::Pad2}) {
        shell().showPane(pad);
        // The whole text is selected so that the tool executes all of the pad.
        shell().commandTo(pad, Cmd::SelectAll);
        pressTool("Execute, Send Result to Trace");
    }
    EXPECT_THAT(trace(), testing::AllOf(HasSubstr("[12.5 18.5]"), HasSubstr("777000")));
    EXPECT_GE(objectsIn(Pane::Trace), 1);
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(FirstStart, EveryListedCommandExists)
{
    start();
    const auto names = [](const std::string& file, const char* pattern) {
        const QString xml = QString::fromStdString(readFile(folders().szInstallDir + file).value());
        std::vector<std::string> found;
        for (const QRegularExpressionMatch& match : QRegularExpression(pattern).globalMatch(xml))
            found.push_back(match.captured(1).toStdString());
        // A pattern that matches nothing would let the loops below pass without checking a single
        // name.
        EXPECT_FALSE(found.empty());
        return found;
    };
    for (const std::string& list : names("/TOS/ops.xml", R"x(rl="b" id="(.*?)")x")) {
        const std::vector<std::string> entries = optionList(list);
        EXPECT_FALSE(entries.empty()) << list;
        if (list == "typemenu") // its entries are the languages of a Pad
            continue;
        // Leading ? and ; characters are stripped before the lookup, and an empty entry passes.
        for (const std::string& entry : entries)
            EXPECT_TRUE(entry.empty() || isNamedCommand(trimLeft(entry, "?;"))) << list << ": " << entry;
    }
    // An Operator without a program runs its title.
    for (const std::string& title : names("/Venues/~system.vn.xml", R"x(rl="1d" id="([^"]*)"/>)x"))
        EXPECT_TRUE(isNamedCommand(title)) << title;
}

TEST_F(FirstStart, EveryPaletteElementDropsAndTakesProperties)
{
    start();
    settings().sys1Flags.clear(Sys1::FetchSiteIcons);
    window().resize(1600, 1200);
    openDiagram(R"(<vqzt rl="10" id="r"><vqzt rl="1" id="a"/></vqzt>)");
    // Measured after the resize, since the point depends on the diagram's height.
    const QPoint background(60, diagram().height() - 60);
    ASSERT_FALSE(fontNames.empty());
    // Walks a copy, so a change to fontNames during the clicks cannot disturb the loop.
    for (const std::string& name : std::vector(fontNames)) {
        const PanelGroup group = findPanelGroup(name);
        ASSERT_GT(group.count, 0) << name;
        for (int member = group.first; member < group.first + group.count; ++member) {
            SCOPED_TRACE(name + ": " + paletteCaption(member));
            const bool drawnAsArrow = elem(member).is(ElemType::Succeed) || elem(member).is(ElemType::Jump);
            EXPECT_TRUE(drawnAsArrow || elem(member).icon != 0) << "no icon";
            expectPopup({"Elements: " + name});
            click(diagram(), background, Qt::RightButton);
            // Brings the member into the strip so that it can be clicked. The distance is its
            // place in the group less the first listed place: member 47 of a group starting at 40,
            // with 5 listed first, gives 2, and a member above the listed ones gives a negative
            // number.
            scrollSideStrip(views().diagram->canvasGeometry().strip,
                            member - group.first - views().diagram->canvasGeometry().strip.firstListed);
            shell().redraw(Pane::Diagram);
            click(diagram(), boxOf(member).center());
            click(diagram(), {boxOf("a").right() - 2, boxOf("a").center().y()});
            // The new element is expected last on the current level: with levelEnd at 5 it is 4.
            // The outline check below comes first, because without a drop this index would belong
            // to an older element.
            const int dropped = levelEnd[curLevel] - 1;
            ASSERT_NE(outline(), "r(a)");
            ASSERT_EQ(elem(dropped).kind(), elem(member).kind()) << outline();
            EXPECT_EQ(elem(dropped).subtype, elem(member).subtype);

            // Taken before the properties open, so that the title after Apply is read from the
            // node itself.
            const NodeId node = elem(dropped).nodeAddress;
            openElementProperties(dropped);
            setFieldValue(panelRow(".$id"), "named");
            click(panel(), onText("Apply"));
            EXPECT_EQ(titleOf(node), "named");

            click(diagram(), background, Qt::RightButton); // leaves the properties
            // Elements may need different numbers of undos, so this stops as soon as the diagram
            // is back, and after three at the latest. The next member relies on starting from
            // r(a).
            for (int edits = 0; edits < 3 && outline() != "r(a)"; ++edits)
                undo();
            ASSERT_EQ(outline(), "r(a)");
        }
    }
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(FirstStart, TheSampleMimicRecordsWhatRuns)
{
    start();
    for (const Step step : {Load, Mark, OpenRegression})
        follow(step);
    shell().showDiagramView(DiagramView::Mimic);
    expectFileDialog(dataRoot() + "/Automatons/mimic.xml");
    pickMenu({"FILE", "Load Mimic from XML file..."});
    pressTool("Do Not Record in Mimic");
    // This click has to fall between the two tool presses, as the Mimic panel opened below must
    // offer the same row.
    click(panel(), onText("Linear regression"));
    pressTool("Record in Mimic");

    shell().operations().runCommand("Run Mimic");
    EXPECT_EQ(currentPanel().name, "Mimic");
    // Drops the output of the earlier run, so that R-squared can only come from the click in the
    // Mimic panel.
    clearTrace();
    click(panel(), onText("Linear regression"));
    EXPECT_THAT(trace(), HasSubstr("R-squared:"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(FirstStart, TheSampleNetSteps)
{
    start();
    openSample("petri.xml");
    click(diagram(), {boxOf("step").left() + 12, boxOf("step").center().y()});
    openPanelByName(".Processor");
    // Token counts of orders, stock, parcels and bills after each firing; each code brings its own
    // trailing space. The second firing lowers the first two by one and raises the last two by
    // one. Stock is then 0, and the third firing changes nothing.
    for (const char* marking : {"2 1 1 1 ", "1 0 2 2 ", "1 0 2 2 "}) {
        click(panel(), onText("Fire the enabled transitions"));
        std::string tokens;
        for (const char* place : {"orders", "stock", "parcels", "bills"})
            tokens += getElemCode(rowOf(place));
        EXPECT_EQ(tokens, marking);
    }
    EXPECT_EQ(traceErrors(), "");
}

} // namespace
} // namespace tavrik::test
