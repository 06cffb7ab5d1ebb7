// What is open from a venue follows the edits of that venue in the diagram.

#include "diagrams/view/diagram_canvas.h"
#include "elements/slot_table.h"
#include "frame/frame.h"
#include "panels/panel_table.h"
#include "panels/panel_values.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_commands.h"
#include "panels/view/panel_view.h"
#include "ui/views.h"

#include "support/canvas_test.h"

#include <QMenu>
#include <QMenuBar>

namespace tavrik::test {
namespace {

using testing::HasSubstr;

// Each test starts with the venue "sample" chosen, its panel Plots open as a tab, and the diagram
// of the venue in front, ready to be edited. Edits go through mouse, wheel and keys, so an element
// has to be scrolled into view before it can be clicked.
class VenueEdits : public CanvasTest {
protected:
    // The order counts: the venue is chosen before its ANALYSIS menu is used, and the diagram is
    // brought forward last because opening Plots puts the panel in front. The trace is cleared at
    // the end, so that traceErrors() and trace() tell of the test's own steps.
    void SetUp() override
    {
        start();
        pickMenu({"VENUE", "sample"});
        pickMenu({"ANALYSIS", "Plots"});
        showVenue();
        clearTrace();
    }

    void showVenue()
    {
        pressTool("Diag");
        pickTab("sample");
    }

    /// Scrolls the diagram until the element is in its upper half.
    static void scrollTo(std::string_view title)
    {
        // The row is compared with the end of the shown rows first, so boxOf() is asked only about
        // a row that is already on screen. Forty notches bound the loop: a title near the end of
        // the diagram, which can never rise to the upper half, ends it instead of turning the
        // wheel for ever.
        for (int notch = 0; notch < 40 && (rowOf(title) >= views().diagram->canvasGeometry().shownEnd - 1 ||
                                           boxOf(title).y() > diagram().height() / 2);
             ++notch)
            turnWheel(diagram(), {10, 10}, -120);
    }

    /// Types at the end of the element being edited, and ends the edit.
    static void rename(std::string_view added)
    {
        // The text goes in where the caret stands, so the caller clicks at textEnd() of the
        // element first. Escape ends the edit and keeps what was typed: "Histogram of X" with "es"
        // becomes "Histogram of Xes".
        type(diagram(), added);
        QTest::keyClick(&diagram(), Qt::Key_Escape);
    }

    // Goes from the open panel to its row in the panel table, and from there to the menu slot that
    // it names. The result of findPanel() is used unchecked, so the tests assert isOpen("Plots")
    // before they call this.
    static std::string menuPath() { return slotRow(menuPathSlot).text(panelTable.at(*findPanel("Plots")).menuEntry); }

    static bool isOpen(std::string_view panel) { return findPanel(panel).has_value(); }
};

TEST_F(VenueEdits, AnOpenPanelIsBuiltAgainFromItsEditedDefinition)
{
    // Set before the diagram is edited, so that the rebuilt panel has a value to carry over that
    // its definition does not hold.
    setFieldValue(rowTitled("0.7"), "0.75"); // the opacity of the scatter plot
    scrollTo("Histogram of X");
    click(diagram(), textEnd("Histogram of X"));
    rename("es");
    ASSERT_TRUE(isOpen("Plots"));
    EXPECT_TRUE(rowTitled("Histogram of Xes")) << "the tab shows the element as the venue now has it";
    EXPECT_TRUE(rowTitled("0.75")) << "and keeps the values that were set in it";

    click(diagram(), textEnd("Plots"));
    // This renames the definition itself: the menu item becomes Plots2, while the panel is still
    // found as "Plots".
    rename("2");
    ASSERT_TRUE(isOpen("Plots")) << "a tab is named by the program of its definition";
    EXPECT_EQ(menuPath(), "sample/ANALYSIS/Plots2") << "the next start opens it from its new menu item";

    // One Undo for each rename, the latest first: "Plots2" goes back to "Plots", then "Histogram
    // of Xes" to "Histogram of X". The letters typed in one edit count as a single step.
    undo();
    undo();
    ASSERT_TRUE(isOpen("Plots"));
    EXPECT_TRUE(rowTitled("Histogram of X")) << "Undo takes the tab back as well";
    EXPECT_EQ(menuPath(), "sample/ANALYSIS/Plots");
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(VenueEdits, APanelWhoseDefinitionIsDeletedIsClosedWithAWord)
{
    // A second panel is opened so that one is left when Plots closes. It is also the panel last
    // shown, which is what the check of currentPanel() below depends on.
    pickMenu({"ANALYSIS", "Describe"});
    showVenue();
    scrollTo("Plots");
    chooseOn("Plots", "Delete Branch");
    EXPECT_FALSE(isOpen("Plots")) << "its Operators would run programs that the venue no longer holds";
    EXPECT_THAT(trace(), HasSubstr("The panel \"Plots\" is closed"));
    ASSERT_TRUE(isOpen("Describe"));
    EXPECT_EQ(currentPanel().name, "Describe") << "the other tab stays, and stays the one shown";

    // Undo is expected to bring the menu item back; the panel is then opened from it by hand.
    undo();
    EXPECT_TRUE(findMenuItem(*window().menuBar(), {"ANALYSIS", "Plots"}));
    pickMenu({"ANALYSIS", "Plots"});
    // The elements of a panel are the half-open range from firstElem to endElem, so the difference
    // is their count. More than five shows that the panel was filled again and is not an empty
    // tab.
    EXPECT_GT(currentPanel().endElem - currentPanel().firstElem, 5);
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(VenueEdits, AVenueReadAgainFromItsFileKeepsItsPanelsOpen)
{
    scrollTo("Histogram of X");
    click(diagram(), textEnd("Histogram of X"));
    rename("es");
    ASSERT_TRUE(rowTitled("Histogram of Xes"));
    // The answer is arranged before the menu is picked, because the question comes up while
    // pickMenu() is still running. The rename was never saved, so closing the diagram drops it.
    expectButton("OK");
    pickMenu({"FILE", "Close Diagram"});
    ASSERT_TRUE(isOpen("Plots")) << "the venue is read again from its file, and holds the panel";
    EXPECT_TRUE(rowTitled("Histogram of X")) << "as the file has it";
    EXPECT_EQ(menuPath(), "sample/ANALYSIS/Plots");
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(VenueEdits, AnElementChangedInItsPropertyPanelIsAStepOfUndoThatTheVenueFollows)
{
    // The node is remembered by its address, since both its title and its row can change during
    // the test.
    const NodeId node = elem(rowOf("Histogram of X")).nodeAddress;
    openPropertyPanel(".Element", rowOf("Histogram of X"));
    // Finds a row of the current panel by its code, such as ".$id", or by its title, such as
    // "Apply". Without a match it records a failure and returns row 0, so the test runs on with a
    // wrong row and later failures may only follow from this one.
    const auto propertyRow = [](std::string_view code) {
        for (int row = currentPanel().firstElem; row < currentPanel().endElem; ++row)
            if (plainText(getElemCode(row)) == code || elemTitle(row) == code)
                return row;
        ADD_FAILURE() << code;
        return 0;
    };
    setFieldValue(propertyRow(".$id"), "Histogram");
    const Element& apply = elem(propertyRow("Apply"));
    // The click lands six pixels inside the right edge of the row, at half its height.
    click(views().panel->canvas(), {apply.right - 6, (apply.top + apply.bottom) / 2});
    ASSERT_EQ(titleOf(node), "Histogram");
    EXPECT_THAT(mainFrame().windowTitle().toStdString(), HasSubstr(":  Histogram )")) << "the caption follows at once";
    pickTab("Plots");
    EXPECT_TRUE(rowTitled("Histogram")) << "the open panel follows";

    showVenue();
    // A single Undo takes back all that Apply changed.
    undo();
    EXPECT_EQ(titleOf(node), "Histogram of X") << "the change is a step of Undo";
    EXPECT_TRUE(rowTitled("Histogram of X"));

    // The property panel, its heading and the caption follow the edits of its element made elsewhere; what was typed
    // into the panel stays while the element is unchanged.
    const auto shown = [&](std::string_view code) { return plainText(getElemPreset(propertyRow(code))); };
    pickTab("Element");
    EXPECT_THAT(mainFrame().windowTitle().toStdString(), HasSubstr(":  Histogram of X )")) << "after Undo";
    EXPECT_EQ(shown(".$id"), "Histogram of X");
    // Typed without Apply, so the value exists in the panel alone. Going to the diagram and back
    // must not fill the panel afresh from the unchanged element.
    setFieldValue(propertyRow(".$sy"), "typed");
    showVenue();
    pickTab("Element");
    EXPECT_EQ(shown(".$sy"), "typed");

    showVenue();
    scrollTo("Histogram of X");
    click(diagram(), textEnd("Histogram of X"));
    rename(" now");
    pickTab("Element");
    EXPECT_THAT(mainFrame().windowTitle().toStdString(), HasSubstr(":  Histogram of X now )"))
        << "after an edit in place";
    EXPECT_EQ(shown(".$id"), "Histogram of X now");
    EXPECT_EQ(traceErrors(), "");
}

/// Menus that a venue gives the menu bar, whatever its groups are called and hold.
class VenueMenus : public AppTest {};

TEST_F(VenueMenus, NoneIsEmptyOrWithoutACaption)
{
    // Tools holds an unnamed group with one item, a group whose only content is an empty group,
    // and a group with nothing in it. Beside Tools stand a group without a name that has an item,
    // and Bare, which has none.
    writeDataFile("Venues/odd.vn.xml", R"(<vqzt rl="0" id=""><vqzt rl="b110" id="Tools">
  <vqzt rl="b110" id=""><vqzt rl="12" id="Listed" cp="Listed"/></vqzt>
  <vqzt rl="b110" id="Nothing here"><vqzt rl="b110" id=""/></vqzt>
  <vqzt rl="b110" id="Empty"/>
</vqzt><vqzt rl="b110" id="">
  <vqzt rl="12" id="Unnamed group" cp="Unnamed"/>
</vqzt><vqzt rl="b110" id="Bare"/></vqzt>)");
    writeDataFile("Venues/.vn.xml", R"(<vqzt rl="0" id=""/>)");
    start();
    EXPECT_TRUE(findMenuItem(*window().menuBar(), {"VENUE", ".vn.xml"})) << "a venue file without a name";
    pickMenu({"VENUE", "odd"});

    std::vector<std::string> captions;
    for (QAction* action : window().menuBar()->actions())
        captions.push_back(captionOf(*action));
    EXPECT_THAT(captions, testing::Contains("odd")) << "the group without a name is called by its venue";
    EXPECT_THAT(captions, testing::Not(testing::Contains("Bare")));
    EXPECT_THAT(captions, testing::Not(testing::Contains("")));
    pickMenu({"odd", "Unnamed group"});
    // The menu shows the id, "Unnamed group", while the panel is found by the cp, "Unnamed".
    EXPECT_TRUE(findPanel("Unnamed"));

    QMenu* tools = findMenuItem(*window().menuBar(), {"Tools"})->menu();
    ASSERT_TRUE(tools);
    std::vector<std::string> items;
    for (QAction* action : tools->actions())
        items.push_back(action->isSeparator() ? "-" : captionOf(*action));
    // The unnamed group inside Tools becomes a separator followed by its items, not a submenu.
    // "Nothing here" holds a group but no item at any depth, so it is left out just as "Empty" is.
    EXPECT_THAT(items, testing::ElementsAre("-", "Listed")) << "no empty submenus";
    EXPECT_EQ(traceErrors(), "");
}

} // namespace
} // namespace tavrik::test
