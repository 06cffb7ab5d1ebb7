// The panes, the menus and the toolbar, and the commands behind them.

#include "frame_test_support.h"

#include "data/recent_files.h"
#include "diagrams/palette.h"
#include "diagrams/view/diagram_canvas.h"
#include "elements/documents.h"
#include "frame/pane_area.h"
#include "frame/toolbar.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/menus.h"
#include "ui/views.h"

#include <QMenuBar>

namespace tavrik::test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

class FrameViews : public FrameTest {
protected:
    // The settings have to be on disk before start(), or the frame would not begin from them.
    FrameViews()
    {
        writeLastRun({});
        start();
    }

    static bool enabled(Cmd button) { return mainFrame().toolbar().button(button).isEnabled(); }
    // Tells where the pane's widget sits, not whether it can be seen: a hidden pane may still be
    // in the bottom strip.
    static bool isAtBottom(Pane pane) { return mainFrame().panes().bottomStrip().isAncestorOf(&view(pane)); }
};

TEST_F(FrameViews, VistaResizesThePanes)
{
    pressTool("Select Vista/Resize Windows");
    pressTool("Increase Trace Window");
    pressTool("Increase Trace Window");
    pressTool("Decrease Spreadsheet Window");
    saveConfiguration();
    // The loop further down gets vista 1 from its first press, so the press that opens this test
    // ended on vista 0, and the three size changes are saved under that number.
    EXPECT_EQ(savedSetting("user.vista0"), "55 35 0 0");

    PaneArea& panes = mainFrame().panes();
    // A fixed size makes the pixel values below independent of the window and the screen.
    panes.setFixedSize(1000, 700);
    EXPECT_EQ(views().padTabs->width(), 440);
    EXPECT_EQ(panes.bottomStrip().height(), 196);
    // Asking for -100 in both directions shows the lower limits: the pads stop at a width of 250
    // and the bottom strip at a height of 100.
    panes.layoutPanes(-100, -100);
    EXPECT_EQ(views().padTabs->width(), 250);
    EXPECT_EQ(panes.bottomStrip().height(), 100);

    // Four presses go through all vistas and wrap from 3 back to 0.
    for (const int vista : {1, 2, 3, 0}) {
        pressTool("Select Vista/Resize Windows");
        EXPECT_EQ(shell().frameState().activeVista, vista);
    }
    // The click makes the pad the active view, and the Methods button then carries the tooltip of
    // a pad command.
    click(*editor(Pane::Pad0).viewport(), {5, 5});
    EXPECT_EQ(mainFrame().toolbar().button(Cmd::Methods).toolTip(), "Execute, Send Result to Trace");
}

// Trace normally lies in the bottom strip. Picking its tab among the documents moves it up and
// puts the Guide in its place, so both stay visible; picking Report sends Trace back down and
// hides the Guide.
TEST_F(FrameViews, TraceChangesPlacesWithTheGuide)
{
    pressTool("Doc");
    pickTab("Trace");
    EXPECT_TRUE(isAtBottom(Pane::Guide) && !isAtBottom(Pane::Trace));
    EXPECT_TRUE(view(Pane::Guide).isVisible() && view(Pane::Trace).isVisible() && !view(Pane::Report).isVisible());
    // With Trace as the active view there is no pad to run, so the buttons that execute code have
    // to be off.
    for (const Cmd button : {Cmd::Methods, Cmd::Protocol, Cmd::Perform, Cmd::Execute})
        EXPECT_FALSE(enabled(button));

    pickTab("Report");
    EXPECT_TRUE(isAtBottom(Pane::Trace) && !view(Pane::Guide).isVisible() && view(Pane::Report).isVisible());
}

TEST_F(FrameViews, MenuCaptionAndToolbarFollowTheView)
{
    // One way to reach a view, with what has to follow from it: the start of the window title, an
    // item that the FILE menu must then hold, and the toolbar button that must be down.
    struct Case {
        std::function<void()> show;
        std::string caption;
        std::string fileItem;
        Cmd pressed;
    };
    // The cases run in one frame, each from the state that the case before left. The last one
    // clicks Trace while the panel is on show and expects the panel's button to be still down, so
    // keep these two together and in this order.
    const Case cases[] = {
        {[this] { pressTool("Sheet"); }, "Dataset (", "New Dataset...", Cmd::ShowSheets},
        {[this] { pressTool("Diag"); }, "Diagram ( )", "Close Diagram", Cmd::ShowDiagram},
        {[] { shell().command(Cmd::ShowResources); }, "Mimic ( )", "Save Mimic As", Cmd::ShowDiagram},
        {[this] { pickTab("POLICY"); }, "Policy (", "Save Policy As", Cmd::ShowDiagram},
        {[] { shell().showPane(Pane::Guide); }, "Guide (", "Print Guide", Cmd::ShowDocuments},
        {[this] { pickTab("Formula"); }, "Formula ( )", "Print Formula", Cmd::ShowEditors},
        {[this] {
             pickMenu({"HELP", "About Panel"});
         },
         "Panel ( About", "Copy Panel Image", Cmd::ShowPanels},
        {[] {
             click(*editor(Pane::Trace).viewport(), {5, 5});
         },
         "Trace (", "Save Trace As", Cmd::ShowPanels},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.caption);
        each.show();
        EXPECT_THAT(title(), StartsWith(each.caption));
        EXPECT_TRUE(findMenuItem(*window().menuBar(), {"FILE", each.fileItem}));
        EXPECT_TRUE(mainFrame().toolbar().isPressed(each.pressed));
    }
    // Trace is not cleared between the cases, so this covers errors from all of them.
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(FrameViews, EveryMenuItemAndButtonCanBeChosenAndCancelled)
{
    // Has to come before the first trigger: many items open a dialog, and one that nobody answers
    // would hold up the test.
    cancelUnexpected();
    // The website would start a browser.
    const auto mayChoose = [](const QAction* action) {
        // The null test comes first because a path listed earlier may no longer lead to an item
        // once other commands have run. Exit is left out as it would end the run.
        return action && action->isEnabled() && commandIdOf(*action) != Cmd::Exit &&
               commandIdOf(*action) != Cmd::Website;
    };
    // Goes through the menus and then the toolbar for one view. Only the message "Nothing handles"
    // counts as a failure, since a command that is cancelled or has nothing to work on may well
    // report some other error.
    const auto chooseEverything = [&](const std::string& view, const std::function<void()>& showView) {
        showView();
        // The paths are listed once, but each item is looked up again just before use, because the
        // command before it may have changed the menus.
        for (const std::vector<std::string>& path : enabledItems(*window().menuBar())) {
            // The previous command may have switched to another view, so the view under test is
            // brought back before each choice.
            showView();
            clearTrace();
            if (QAction* action = findMenuItem(*window().menuBar(), path); mayChoose(action))
                action->trigger();
            EXPECT_THAT(traceErrors(), testing::Not(HasSubstr("Nothing handles"))) << view << ": " << path.back();
        }
        for (QAction* action : mainFrame().toolbar().actions()) {
            showView();
            clearTrace();
            // Toolbar actions without a command are passed over here; their check below then looks
            // at a Trace that was just cleared.
            if (mayChoose(action) && commandIdOf(*action) != Cmd::None)
                action->trigger();
            EXPECT_THAT(traceErrors(), testing::Not(HasSubstr("Nothing handles")))
                << view << ": " << action->toolTip().toStdString();
        }
    };
    for (const Pane pane :
         {Pane::Pad0, Pane::Formula, Pane::Trace, Pane::Report, Pane::Guide, Pane::Panel, Pane::Diagram, Pane::Sheet})
        chooseEverything("pane " + std::to_string(static_cast<int>(pane)), [pane] { shell().showPane(pane); });
    for (const DiagramView view : {DiagramView::Mimic, DiagramView::Depend, DiagramView::Maps, DiagramView::Policy})
        chooseEverything("view " + std::to_string(static_cast<int>(view)), [view] { shell().showDiagramView(view); });
    // After all these commands the interpreter must still answer.
    EXPECT_EQ(python("print(6*7)"), "42");
}

TEST_F(FrameViews, CommandsGoToTheActivePad)
{
    shell().showPane(Pane::Pad3);
    // No Enter follows the text, so nothing runs until a button is pressed.
    type(view(Pane::Pad3), "print(6*7)");
    editor(Pane::Pad3).selectAll();
    pressTool("Execute, Send Result to Report");
    EXPECT_THAT(text(Pane::Report), HasSubstr("42"));
    // Rules out that the result went to both places, and lets the next check credit the second run
    // with what it finds in Trace.
    EXPECT_THAT(trace(), testing::Not(HasSubstr("42\n")));

    editor(Pane::Pad3).selectAll();
    pressTool("Execute, Send Result to Trace");
    EXPECT_THAT(trace(), HasSubstr("42"));

    // The whole text is selected again, so Cut must leave the pad empty and one Undo must bring
    // back exactly what was typed.
    editor(Pane::Pad3).selectAll();
    pickMenu({"EDIT", "Cut"});
    EXPECT_EQ(text(Pane::Pad3), "");
    pressTool("Undo");
    EXPECT_EQ(text(Pane::Pad3), "print(6*7)");
}

TEST_F(FrameViews, ASheetMadeBehindThePadsLeavesThePadTheActiveView)
{
    // Showing the Guide first keeps the sheets out of sight, so that the load below makes its
    // sheet behind the pads.
    shell().showPane(Pane::Guide);
    shell().showPane(Pane::Pad3);
    type(view(Pane::Pad3), "df = pd.DataFrame({'a': [1.5]})\ntr.gen.load(df)\n");
    EXPECT_THAT(captions(views().sheetTabs), testing::Contains("df"));
    EXPECT_THAT(title(), StartsWith("Pad 3 ("));
    EXPECT_TRUE(findMenuItem(*window().menuBar(), {"FILE", "Load PAD from source file..."}));
    pressTool("Sheet");
    // No sheet tab was picked: the sheet made in the background is already the current one when
    // the sheets come up.
    EXPECT_THAT(title(), StartsWith("Dataset ( df )"));

    // With the sheets on show, a new sheet is the active view, as a click on its tab would make it.
    shell().showPane(Pane::Pad3);
    type(view(Pane::Pad3), "df2 = df\ntr.gen.load(df2)\n");
    EXPECT_THAT(title(), StartsWith("Dataset ( df2 )"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(FrameViews, APackageSavedFromAPadLeavesThePadTheActiveView)
{
    shell().showPane(Pane::Guide);
    shell().showPane(Pane::Pad3);
    const std::string package = dataRoot() + "/SIO/saved.sio";
    type(view(Pane::Pad3), "x = 1\n");
    hover(*editor(Pane::Pad3).viewport(), {20, 20});
    // A precondition: only if the button is on before the save can the check after it show that
    // saving left it on.
    ASSERT_TRUE(enabled(Cmd::Methods));
    type(view(Pane::Pad3), "tr.set.saveSIO('" + package + "')\n");
    EXPECT_TRUE(fileExists(package));
    EXPECT_THAT(title(), StartsWith("Pad 3 ("));
    EXPECT_TRUE(enabled(Cmd::Methods));
    EXPECT_TRUE(findMenuItem(*window().menuBar(), {"FILE", "Load PAD from source file..."}));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(FrameViews, APackageThatIsCancelledOrCannotBeReadLeavesTheViewAsItWas)
{
    shell().showPane(Pane::Pad3);
    // The answer has to be set up first, because the menu command opens the dialog before
    // pickMenu() returns.
    expectDialog([](QDialog& dialog) { dialog.reject(); });
    pickMenu({"FILE", "Execute SIO file..."});
    EXPECT_THAT(title(), StartsWith("Pad 3 ("));
    EXPECT_TRUE(view(Pane::Pad3).isVisible());

    const std::string gone = joinPath(homeFolder(), "gone.sio");
    // One path has no file, the other has a file that is no package. Unlike the cancelled dialog,
    // both drops end with the Guide as the active view, and the error names the path.
    for (const std::string& package : {gone, writeHomeFile("broken.sio", "not a package")}) {
        clearTrace();
        drop({package});
        EXPECT_THAT(title(), StartsWith("Guide ( ) ")) << package;
        EXPECT_THAT(traceErrors(), HasSubstr(package));
    }
}

TEST_F(FrameViews, RecentFilesGiveADiagramThePaletteOfItsKind)
{
    // The file is entered in the list first, so that even one that does not exist can be chosen
    // from it.
    const auto reopen = [this](const std::string& file) {
        addRecentFile(file);
        openRecentFile(file, "Diagram");
    };
    drop({writeHomeFile("rules.xml", R"(<vqzt rl="0"><vqzt rl="10" id="r"/></vqzt>)")});
    const int grammarPalette = views().diagram->canvasGeometry().strip.group.first;
    // Without this, the comparisons below could pass with an empty palette on both sides.
    ASSERT_NE(grammarPalette, 0);

    // A file that is gone leaves the diagram on show with its own palette.
    for (const std::string name : {"gone.vn.xml", "gone.html", "gone.ebnf"}) {
        const std::string gone = joinPath(homeFolder(), name);
        clearTrace();
        reopen(gone);
        EXPECT_THAT(traceErrors(), HasSubstr(gone));
        EXPECT_THAT(title(), StartsWith("Grammar ( " + joinPath(homeFolder(), "rules.xml")));
        EXPECT_EQ(views().diagram->canvasGeometry().strip.group.first, grammarPalette) << name;
    }

    // A venue gets the palette that FILE > Load gives it, not an empty one.
    const std::string venue =
        writeHomeFile("v.vn.xml", readFile(sourcePath("share/seed/Venues/sample.vn.xml")).value());
    reopen(venue);
    EXPECT_THAT(title(), StartsWith("Panel ( " + venue));
    const int reopenedPalette = views().diagram->canvasGeometry().strip.group.first;
    EXPECT_NE(reopenedPalette, 0);
    // Goes back to the grammar, so that the load has to set the venue's palette itself and cannot
    // merely inherit it from the diagram just shown.
    pickTab("rules");
    expectFileDialog(writeHomeFile("loaded.vn.xml", readFile(venue).value()));
    pickMenu({"FILE", "Load Diagram from XML File..."});
    EXPECT_THAT(title(), StartsWith("Panel ( " + joinPath(homeFolder(), "loaded.vn.xml")));
    EXPECT_EQ(views().diagram->canvasGeometry().strip.group.first, reopenedPalette);
}

TEST_F(FrameViews, NewDiagramsNeverReplaceAFile)
{
    // The name is queued before the menu item is picked, since the prompt appears while the
    // command runs.
    const auto create = [this](std::string item, std::string name) {
        expectTextPrompt(std::move(name));
        pickMenu({"FILE", std::move(item)});
    };
    pressTool("Diag");
    create("New Venue Diagram", "demo");
    EXPECT_THAT(title(), StartsWith("Panel ( " + dataRoot() + "/Venues/demo.vn.xml )"));
    create("Create Other Diagram", "other");
    EXPECT_THAT(title(), StartsWith("Grammar ( " + dataRoot() + "/other.xml )"));
    EXPECT_EQ(traceErrors(), "");

    create("New Venue Diagram", "demo");
    EXPECT_THAT(trace(), HasSubstr("Files already exists: " + dataRoot() + "/Venues/demo.vn.xml"));
    // Taken literally from the Venues folder, "../out" would lead to out.vn.xml in the data root,
    // so that is where no file may appear.
    create("New Venue Diagram", "../out");
    EXPECT_FALSE(fileExists(dataRoot() + "/out.vn.xml"));
    expectButton("Cancel");
    pickMenu({"FILE", "Create Other Diagram"});
    // Exactly two tabs: the repeated name, the path with dots and the cancelled prompt have added
    // none.
    EXPECT_THAT(captions(views().venueTabs), ElementsAre("demo", "other"));

    pickTab("demo");
    EXPECT_THAT(title(), HasSubstr("demo.vn.xml"));
}

TEST_F(FrameViews, ThePolicyGetsOneTabAndOutlivesIt)
{
    pressTool("Diag");
    pickMenu({"FILE", "Load Policy Database Diagram"});
    pickMenu({"FILE", "Load Policy Database Diagram"});
    // StartsWith also shows that the first load reported no error, as Trace was not cleared
    // between the two.
    EXPECT_THAT(traceErrors(), StartsWith("Only one copy of"));
    EXPECT_THAT(captions(views().venueTabs), ElementsAre("~policy"));
    EXPECT_EQ(documents().shown, policyDocSlot);

    // Answers the question that closing the diagram brings up.
    expectButton("OK");
    pickMenu({"FILE", "Close Diagram"});
    EXPECT_THAT(captions(views().venueTabs), ElementsAre());
    // Closing removes the tab only; the policy document keeps its root node and stays loaded.
    EXPECT_NE(documents().root(policyDocSlot), noNode);
}

} // namespace tavrik::test
