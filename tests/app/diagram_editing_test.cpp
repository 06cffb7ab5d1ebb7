/*
 * Drives the diagram's canvas with mouse, keys, menus and dialogs and reads the result from the
 * document's XML, a short outline, the trace or the layout. Each test starts from the same small
 * grammar, which many replace with a diagram of their own. Points to click are worked out from the
 * boxes as they lie at that moment, so they have to be taken again after an edit that moves
 * things. Answers to dialogs and popups are queued before the action that opens them. An undo or a
 * redraw between steps is therefore part of a test's order and can't be moved freely.
 */
#include "data/page_extents.h"
#include "diagrams/element_edit.h"
#include "diagrams/maps_index.h"
#include "diagrams/palette.h"
#include "diagrams/view/diagram_canvas.h"
#include "diagrams/view/diagram_printing.h"
#include "elements/fixed_rows.h"
#include "elements/writers.h"
#include "panels/lib_slots.h"
#include "platform/files.h"
#include "platform/text.h"
#include "shell/clipboard.h"
#include "shell/commands.h"
#include "shell/edit_buffer.h"
#include "shell/interaction.h"
#include "shell/shell.h"
#include "support/canvas_test.h"
#include "ui/views.h"

#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// In the outline form of the checks this is r(a(b) c): a rule r with the branches a and c, where b
// follows a.
constexpr std::string_view grammar =
    R"(<vqzt rl="10" id="r"><vqzt rl="1" id="a"><vqzt rl="1" id="b"/></vqzt><vqzt rl="1" id="c"/></vqzt>)";

// Opens the grammar before each test and offers points on the boxes. The helpers are static and
// work on the diagram that is shown.
class DiagramEditing : public CanvasTest {
protected:
    void SetUp() override
    {
        start();
        openDiagram(grammar);
    }

    // Renders the shown document's tree without writing a file. It holds more than the outline
    // does, such as folding and programs, so comparing two results shows whether an undo restored
    // these as well.
    static std::string saved() { return renderXml(documents().root(documents().shown)); }
    static QPoint background() { return {60, diagram().height() - 60}; }
    // A drop at the right edge puts an element below this one as its child, and a drop at the
    // bottom edge puts it after this one as a sibling.
    static QPoint rightEdge(std::string_view title) { return {boxOf(title).right() - 2, boxOf(title).center().y()}; }
    static QPoint bottomEdge(std::string_view title) { return {boxOf(title).center().x(), boxOf(title).bottom() - 1}; }

    // Starts a wire beside the first box, points at the second and presses one of the buttons
    // shown there. A failed ASSERT leaves just this helper, so the test that called it runs on.
    static void wire(std::string_view from, std::string_view to, int button)
    {
        hover(diagram(), textEnd(from));
        // The wire starts 5 pixels to the right of the box, outside its border. A click on the
        // label would begin an edit instead.
        click(diagram(), {boxOf(from).right() + 5, boxOf(from).center().y()});
        ASSERT_EQ(views().diagram->interaction().state, UiState::Wiring);
        hover(diagram(), textEnd(to));
        click(diagram(), boxOf(button).center());
    }

    // Looks for the type among the rows of the palette group that is showing and clicks its box.
    // The pick then waits for a click in the diagram. A type of another group fails the test
    // through FAIL.
    static void pickFromPalette(ElemType type)
    {
        for (int row = views().diagram->canvasGeometry().strip.group.first;
             row <
             views().diagram->canvasGeometry().strip.group.first + views().diagram->canvasGeometry().strip.group.count;
             ++row) {
            if (elem(row).is(type))
                return click(diagram(), boxOf(row).center());
        }
        FAIL() << "the palette lacks the type";
    }

    static std::string manyRules(int count)
    {
        std::string rules;
        for (int rule = 0; rule < count; ++rule)
            rules += fmt::format(R"(<vqzt rl="10" id="r{}"><vqzt rl="1" id="a"/></vqzt>)", rule);
        return rules;
    }
};

TEST_F(DiagramEditing, FoldsABranch)
{
    // The fold mark lies one elemGap to the right of the box. The point is worked out once and
    // used for both clicks, as a itself stays in place when b disappears.
    const QPoint minus(boxOf("a").right() + elemGap, boxOf("a").center().y());
    hover(diagram(), minus - QPoint(0, 25));
    click(diagram(), minus);
    // The folded state is saved as a fourth field of rl. After the second click that field is gone
    // and rl is a plain "1" again.
    EXPECT_THAT(saved(), HasSubstr(R"(rl="1 0 0 20" id="a")"));
    hover(diagram(), boxOf("a").center() + QPoint(80, 0));
    EXPECT_EQ(shell().interaction().hover.element, fixedRow::noHover) << "b is gone";

    click(diagram(), minus);
    EXPECT_THAT(saved(), HasSubstr(R"(rl="1" id="a")"));
}

TEST_F(DiagramEditing, EditsALabelAndUndoesIt)
{
    click(diagram(), textEnd("c"));
    QTest::keyClick(&diagram(), Qt::Key_Home);
    type(diagram(), "x<\n");
    // Home puts the caret before the c, so the typed text comes first. The "<" is escaped in the
    // XML but stands as it is in the outline, and Enter ends the edit.
    EXPECT_THAT(saved(), HasSubstr(R"(id="x&lt;c")"));
    undo();
    EXPECT_EQ(outline(), "r(a(b) c)");
    redo();
    EXPECT_EQ(outline(), "r(a(b) x<c)");
}

// Typing over characters has to be undone as one step, also where a character of one byte gives
// way to one of two. The second rule, xyz, shows that the neighbour's text stays whole.
TEST_F(DiagramEditing, UndoesOverwrittenAndDeletedCharacters)
{
    openDiagram(R"(<vqzt rl="10" id="abc"/><vqzt rl="10" id="xyz"/>)");
    // With abc in overwrite mode, "é" and Delete give ébc and then éc, while Delete and "é" give
    // bc and then éc. The character 0x7f stands for the Delete key.
    const struct {
        std::string keys;
        std::string edited;
    } cases[] = {
        {"x", "xbc"},
        {"é\x7f", "éc"},
        {"\x7fé", "éc"},
        {"éü", "éüc"},
    };
    for (const auto& [keys, edited] : cases) {
        click(diagram(), textEnd("abc"));
        QTest::keyClick(&diagram(), Qt::Key_Insert);
        QTest::keyClick(&diagram(), Qt::Key_Home);
        // Goes through the keys by code point, so that é is one key press and not the two bytes of
        // its UTF-8 form.
        for (const char32_t key : QString::fromStdString(keys).toUcs4()) {
            if (key == 0x7f)
                QTest::keyClick(&diagram(), Qt::Key_Delete);
            else
                type(diagram(), QString::fromUcs4(&key, 1).toStdString());
        }
        // Insert is a toggle. Without this second press the next case would begin in overwrite
        // mode and its own press would switch it off.
        QTest::keyClick(&diagram(), Qt::Key_Insert);
        type(diagram(), "\n");
        EXPECT_EQ(outline(), edited + " xyz") << keys;
        undo();
        EXPECT_EQ(outline(), "abc xyz") << keys;
    }
}

// A click elsewhere keeps the typed text, whether it hits another label or the background. A right
// click drops it, which is why the 2 typed into c is missing from the outline.
TEST_F(DiagramEditing, KeepsOrDropsAnEditAsTheHintSays)
{
    click(diagram(), textEnd("a"));
    type(diagram(), "é");
    click(diagram(), textEnd("b")); // in the same row
    type(diagram(), "1");
    click(diagram(), background());
    click(diagram(), textEnd("c"));
    type(diagram(), "2");
    click(diagram(), background(), Qt::RightButton);
    EXPECT_EQ(outline(), "r(aé(b1) c)");

    doubleClick(diagram(), textEnd("b1"));
    EXPECT_EQ(views().diagram->interaction().edit.selectedText(), "b1");
    QTest::keyClick(&diagram(), Qt::Key_Shift);
    type(diagram(), "\t\n");
    // Row 0 means that no label is being edited, so Enter has closed the edit although the whole
    // text was selected.
    EXPECT_EQ(shell().interaction().edit.row, 0);
    EXPECT_EQ(outline(), "r(aé(b1) c)") << "neither Tab nor Enter deletes the selection";
}

TEST_F(DiagramEditing, CtrlSelectsCopiesCutsAndPastesButTypesOtherControlCharacters)
{
    // As X11 delivers them: Ctrl+A comes with the text "\x01".
    const auto ctrl = [](char letter) {
        // Builds the text that goes with the key: for 'a' it is the character 1, for 'b' the
        // character 2.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::ControlModifier,
                        QString(QChar(letter - 'a' + 1)));
        QApplication::sendEvent(&diagram(), &press);
    };
    click(diagram(), textEnd("c"));
    ctrl('a');
    ctrl('c');
    EXPECT_EQ(clipboardText(), "c");
    ctrl('a');
    ctrl('x');
    ctrl('v');
    ctrl('v');
    ctrl('b');
    type(diagram(), "\n");
    // The cut takes the only c and the two pastes put back cc. Ctrl+B has no command here, so its
    // control character goes into the label.
    EXPECT_EQ(outline(), "r(a(b) cc\x02)");
}

TEST_F(DiagramEditing, CutsAndPastesThroughTheEditMenu)
{
    doubleClick(diagram(), textEnd("b"));
    chooseOn("b", "Copy");
    click(diagram(), textEnd("c"));
    chooseOn("c", "Paste");
    type(diagram(), "\n");
    EXPECT_EQ(outline(), "r(a(b) cb)");
}

// With Ctrl held, a click on an icon brings the element's texts into the Formula pane, and a click
// on the background writes them back into the element.
TEST_F(DiagramEditing, EditsTextsInTheFormulaPane)
{
    click(diagram(), boxOf("c").topLeft() + QPoint(10, 10), Qt::LeftButton, Qt::ControlModifier);
    QTextEdit& formula = editor(Pane::Formula);
    ASSERT_TRUE(formula.isVisible());
    // The search begins at the cursor, which may stand below the heading, so it is repeated
    // backwards.
    ASSERT_TRUE(formula.find("[Program]") || formula.find("[Program]", QTextDocument::FindBackward));
    formula.moveCursor(QTextCursor::NextBlock);
    formula.insertPlainText("x<1");
    click(diagram(), background());
    EXPECT_THAT(saved(), HasSubstr(R"(id="c" cp="x&lt;1")"));

    // Texts that went into their element leave nothing to ask about; others are the user's to keep.
    click(diagram(), boxOf("b").topLeft() + QPoint(10, 10), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_FALSE(formula.document()->isModified());
    click(diagram(), background());
    shell().showPane(Pane::Formula);
    ASSERT_TRUE(formula.find("[Program]") || formula.find("[Program]", QTextDocument::FindBackward));
    formula.moveCursor(QTextCursor::NextBlock);
    type(formula, "scratch = 1");
    ASSERT_TRUE(formula.document()->isModified()) << formula.toPlainText().toStdString();
    // The order matters: Cancel keeps the scratch text, so there is still something to ask about,
    // and No then discards it and loads the texts of c.
    for (const std::string answer : {"Cancel", "No"}) {
        expectButton(answer);
        click(diagram(), boxOf("c").topLeft() + QPoint(10, 10), Qt::LeftButton, Qt::ControlModifier);
        EXPECT_EQ(formula.toPlainText().contains("scratch"), answer == "Cancel");
    }
    EXPECT_TRUE(formula.find("[Program]") || formula.find("[Program]", QTextDocument::FindBackward));
}

TEST_F(DiagramEditing, AnIconOpensThePropertiesOfItsElement)
{
    click(diagram(), boxOf("c").topLeft() + QPoint(10, 10));
    EXPECT_TRUE(view(Pane::Panel).isVisible());
    EXPECT_EQ(views().diagram->interaction().properties.propElement, rowOf("c"));

    expectPopup({"Delete Element"});
    click(diagram(), boxOf("b").topLeft() + QPoint(10, 10), Qt::RightButton);
    // Opening the properties panel can lay the diagram out again while the menu is on its way. The
    // deletion must still hit b, the element that was clicked.
    EXPECT_EQ(outline(), "r(a c)") << "the panel that opens first leaves the menu its element";
}

// The two joined ends carry ":L" in the outline. A new element can go before the joint, on the
// branch of b, or after it at the bar.
TEST_F(DiagramEditing, WiresTwoBranchesTogetherAndInsertsAtTheirBar)
{
    wire("b", "c", fixedRow::wireRight);
    EXPECT_EQ(outline(), "r(a(b:L) c:L)");
    EXPECT_EQ(libSlots[1].barX, 240);
    EXPECT_EQ(elem(rowOf("c")).advance, 80);
    EXPECT_THAT(saved(), Not(HasSubstr("80000")));

    pickFromPalette(ElemType::Call);
    click(diagram(), rightEdge("b"));
    // The new element becomes the child of b and takes over its ":L", since the wire now leaves
    // from the new end of the branch.
    EXPECT_THAT(outline(), testing::MatchesRegex(R"(r\(a\(b\([^ ()]+:L\)\) c:L\))"));
    undo();
    // The undo leaves the palette's pick in force, so this click inserts again without another
    // pick. At the bar c keeps its ":L", and the new element follows it without one.
    click(diagram(), {libSlots[1].barX, boxOf("c").top()});
    EXPECT_THAT(outline(), testing::MatchesRegex(R"(r\(a\(b:L\) c:L\([^ ():]+\)\))"));
}

TEST_F(DiagramEditing, WiringLeavesTheLastRightClickedElementAlone)
{
    expectPopup([](QMenu& menu) { menu.close(); });
    click(diagram(), textEnd("c"), Qt::RightButton);
    wire("a", "b", fixedRow::wireRight);
    // a is followed by b, so the wire gets an unnamed element of its own below a, shown as <6>. c,
    // the last one clicked with the right button, must come out unchanged.
    EXPECT_EQ(outline(), "r(a(b:L <6>:L) c)");
    undo();

    wire("b", "a", fixedRow::wireLeft);
    EXPECT_THAT(outline(), HasSubstr("<9>:L"));
    undo();
    EXPECT_EQ(outline(), "r(a(b) c)");
}

// Deleting the element a alone lets b move up into its place, while deleting the branch takes b
// along. Either undo has to give back the same XML.
TEST_F(DiagramEditing, DeletesAndUndoes)
{
    const std::string before = saved();
    chooseOn("a", "Delete Element");
    EXPECT_EQ(outline(), "r(b c)");
    undo();
    chooseOn("a", "Delete Branch");
    EXPECT_EQ(outline(), "r(c)");
    undo();
    EXPECT_EQ(saved(), before);
}

TEST_F(DiagramEditing, MovesAndCopies)
{
    Interaction& interaction = views().diagram->interaction();
    const std::string before = saved();
    // b lies within the branch of a, so this move would hang the branch below itself. It is
    // refused with a message and changes nothing.
    chooseOn("a", "Move Branch");
    click(diagram(), rightEdge("b"));
    EXPECT_EQ(saved(), before);
    EXPECT_THAT(traceErrors(), HasSubstr("into itself"));

    chooseOn("a", "Copy Element");
    hover(diagram(), textEnd("c"));
    click(diagram(), textEnd("c") + QPoint(60, 0)); // in its row, but beside it
    // The click beside c has inserted nothing and the copy is still waiting. The right click ends
    // it and empties the pick list.
    click(diagram(), background(), Qt::RightButton);
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(interaction.pickList.empty());

    // place is a function and not a point, because the undo after each case lays the diagram out
    // anew and the edges have to be read just before the click.
    const struct {
        std::string command;
        QPoint (*place)(std::string_view);
        std::string result;
    } cases[] = {
        {"Move Branch", rightEdge, "r(c(a(b)))"},
        {"Move Branch", bottomEdge, "r(c a(b))"},
        {"Copy Branch", rightEdge, "r(a(b) c(a(b)))"},
        {"Copy Element", bottomEdge, "r(a(b) c a)"},
    };
    for (const auto& [command, place, result] : cases) {
        chooseOn("a", command);
        click(diagram(), place("c"));
        EXPECT_EQ(outline(), result) << command;
        undo();
        EXPECT_EQ(saved(), before) << command;
    }
}

// A copy that would leave more elements than a document holds is refused whole: the diagram would be shown cut short,
// and once saved it could not be opened again.
TEST_F(DiagramEditing, ACopyBeyondWhatADocumentHoldsIsRefusedWhole)
{
    Interaction& interaction = views().diagram->interaction();
    std::string branch;
    for (int element = 0; element < 17000; ++element)
        branch += R"(<vqzt rl="1" id="x"/>)";
    openDiagram(R"(<vqzt rl="10" id="big"><vqzt rl="1" id="end"/><vqzt rl="1" id="top">)" + branch + "</vqzt></vqzt>");
    const std::string before = saved();
    chooseOn("top", "Copy Branch");
    click(diagram(), rightEdge("end"));
    // The loaded diagram has 17003 elements and the branch "top" has 17001, together 34004. The
    // message counts one more than these.
    EXPECT_EQ(traceErrors(), "The copy would give the diagram 34005 elements, and a document holds at most 32738: "
                             "nothing is copied.\n");
    EXPECT_EQ(saved(), before);
    EXPECT_TRUE(interaction.pickList.empty());

    // Nor may a branch of another diagram be moved into it.
    const std::string other = saved();
    openDiagram(R"(<vqzt rl="10" id="second"><vqzt rl="1" id="here"/><vqzt rl="1" id="more">)" + branch +
                "</vqzt></vqzt>");
    clearTrace();
    chooseOn("more", "Move Branch");
    // The pick made in the newer diagram outlasts the change of tab. SetUp has opened one diagram
    // already, so the first large one is the second tab.
    pickTab("diagram2");
    click(diagram(), rightEdge("end"));
    EXPECT_THAT(traceErrors(), HasSubstr("The move would give the diagram 34005 elements"));
    EXPECT_EQ(saved(), other);

    clearTrace();
    chooseOn("end", "Copy Element");
    click(diagram(), rightEdge("end"));
    EXPECT_EQ(traceErrors(), "") << "what fits is copied";
    EXPECT_NE(saved(), before);
    // A move within the diagram adds no elements, so it has to pass even where a copy of the same
    // size might not.
    chooseOn("end", "Move Branch");
    click(diagram(), rightEdge("end") + QPoint(0, 30));
    EXPECT_EQ(traceErrors(), "") << "and moved within the diagram";
}

TEST_F(DiagramEditing, BuildsAPetriNetFromThePalette)
{
    openDiagram(R"(<vqzt rl="7010" id="n"><vqzt rl="1e 0 0 0 1" id="p"/></vqzt>)");
    pickFromPalette(ElemType::Transition);
    click(diagram(), rightEdge("p"));
    // The new transition is the last row. The arc that joins it to the place is put in ahead of
    // it, without being picked, and a single undo removes both.
    const int transition = levelEnd[curLevel] - 1;
    EXPECT_TRUE(elem(transition - 1).is(ElemType::Arc));
    EXPECT_TRUE(elem(transition).is(ElemType::Transition));
    // The number 1 is already carried by the place p, but transitions are counted apart from
    // places, so the first one gets 1 as well.
    EXPECT_EQ(elem(transition).image, 1);
    undo();
    EXPECT_EQ(outline(), "n(p)");
}

TEST_F(DiagramEditing, FormulatesANetFromItsMenu)
{
    openDiagram(R"(<vqzt rl="7010" id="n"><vqzt rl="1e 0 0 0 1" id="p"><vqzt rl="c" id="2">)"
                R"(<vqzt rl="15 0 0 0 1" id="t"><vqzt rl="c" id="3"><vqzt rl="1e 0 0 0 2" id="q"/>)"
                R"(</vqzt></vqzt></vqzt></vqzt></vqzt>)");
    clearTrace();
    chooseOn("n", "Run Formulate");
    EXPECT_THAT(trace(), HasSubstr("Petri Net Places: 2  Transitions: 1"));
    EXPECT_EQ(traceErrors(), "");
    // There is a row for each transition and a column for each place. The transition takes 2 from
    // p and gives 3 to q, which makes n = [0, 3] - [2, 0] = [-2, 3].
    EXPECT_EQ(python("print(n_in.tolist(), n_out.tolist(), n.tolist())"), "[[2.0, 0.0]] [[0.0, 3.0]] [[-2.0, 3.0]]");
}

TEST_F(DiagramEditing, RedoesAChangeOfTypeAndTheEditAfterIt)
{
    pickFromPalette(ElemType::Call);
    click(diagram(), boxOf("c").center());
    // The right click puts the picked type away. Otherwise the next click on c would use it again
    // instead of starting an edit of the label.
    click(diagram(), background(), Qt::RightButton);
    click(diagram(), textEnd("c"));
    type(diagram(), "d\n");
    undo();
    undo();
    EXPECT_TRUE(elem(rowOf("c")).is(ElemType::Literal));
    redo();
    redo();
    EXPECT_TRUE(elem(rowOf("cd")).is(ElemType::Call));
}

// With every element gone there is no edge left to aim at, so a click on the bare background has
// to do as the place for the first element.
TEST_F(DiagramEditing, InsertsIntoAnEmptiedDiagram)
{
    chooseOn("r", "Delete Branch");
    pickFromPalette(elem(views().diagram->canvasGeometry().strip.group.first).kind());
    click(diagram(), background());
    EXPECT_EQ(levelEnd[curLevel] - levelFirst[curLevel], 1);
}

TEST_F(DiagramEditing, ScrollsByDragWheelMarkerAndButtons)
{
    openDiagram(manyRules(200));
    const QPoint free(diagram().width() / 2 - 40, 300);
    drag(diagram(), free, free - QPoint(0, 100));
    EXPECT_EQ(documents().current().scrollY, 100);

    turnWheel(diagram(), free, -60);
    // A wheel step is 120 units, so 60 is half of one and doesn't scroll yet. The second half
    // completes the step and moves the diagram by 20 pixels and two label heights.
    EXPECT_EQ(documents().current().scrollY, 100);
    turnWheel(diagram(), free, -60);
    EXPECT_EQ(documents().current().scrollY, 120 + 2 * labelHeight());

    const QPoint marker(views().diagram->canvasGeometry().thumbX, views().diagram->canvasGeometry().thumbY);
    drag(diagram(), marker, marker + QPoint(0, views().diagram->canvasGeometry().viewHeight / 2));
    // Half the view's height on the marker stands for half the document, on top of what was
    // scrolled before. The tolerance of 50 leaves room for rounding.
    EXPECT_NEAR(documents().current().scrollY, views().diagram->canvasGeometry().docHeight / 2 + 150, 50);

    doubleClick(diagram(), free);
    click(diagram(), boxOf(fixedRow::scrollTop).center());
    EXPECT_EQ(documents().current().scrollY, 0);
    click(diagram(), boxOf(fixedRow::scrollEnd).center());
    EXPECT_EQ(views().diagram->canvasGeometry().shownEnd, levelEnd[curLevel]);
}

TEST_F(DiagramEditing, DragsAndResizesAControlOnTheGrid)
{
    openDiagram(R"(<vqzt rl="e" id="f" pnl="c8 78 0 0 0 0 0 0 ffffff 0 0 0">)"
                R"(<vqzt rl="f" id="ok" pnl="40 18 8 8 0 0 3 0 ffffff 0 0 0"/></vqzt>)");
    expectPopup({"Show Physical Dimensions"});
    click(diagram(), background(), Qt::RightButton);
    drag(diagram(), boxOf("ok").center(), boxOf("ok").center() + QPoint(13, 14));
    drag(diagram(), boxOf("ok").bottomRight(), boxOf("ok").bottomRight() + QPoint(15, 1));
    // The panel fields are hex and snap to multiples of 4. The left edge goes from 8 by 13 to 21
    // and becomes 20 (14), the top from 8 by 14 to 22 and becomes 24 (18). The width of 64 grows
    // by 15 to 79 and becomes 80 (50), and the height of 24 and 1 stays 24 (18).
    EXPECT_THAT(saved(), HasSubstr(R"(id="ok" pnl="50 18 14 18 )"));
}

TEST_F(DiagramEditing, APanelInsideARuleLeavesTheRestOfTheRuleInItsRows)
{
    openDiagram(R"(<vqzt rl="10" id="r"><vqzt rl="2b" id="g"><vqzt rl="e" id="" pnl="f0 40 0 0 0 0 0 0 ffffff 0 0 0">)"
                R"(<vqzt rl="1d" id="inside"/></vqzt></vqzt><vqzt rl="1" id="after"/><vqzt rl="1" id="last"/></vqzt>)");
    expectPopup({"Show Physical Dimensions"});
    click(diagram(), background(), Qt::RightButton);
    ASSERT_FALSE(views().diagram->canvasGeometry().panelsAsRules);

    // The panel has an empty label and can't be found by title, so it is taken as the row after g,
    // whose child it is.
    const Element& panel = elem(rowOf("g") + 1);
    EXPECT_GE(boxOf("after").top(), panel.bottom) << "below the panel";
    EXPECT_GT(boxOf("last").top(), boxOf("after").bottom()) << "in a row of its own";
    EXPECT_EQ(boxOf("after").height(), boxOf("g").height()) << "drawn as a box, not at a member's size";
}

TEST_F(DiagramEditing, AddsAFolderToTheMapsAndOpensAFileOfIt)
{
    writeDataFile("R&D/trial.csv", "x\n7\n");
    loadMaps(writeDataFile("index.xml", R"(<vqzt rl="0" id=""><vqzt rl="a" id="R&amp;D"><vqzt rl="38" id="csv"/>)"
                                        "</vqzt></vqzt>"));
    window().resize(1600, 900);
    shell().showDiagramView(DiagramView::Maps);
    pickFromPalette(ElemType::Database);
    writeDataFile("Q&A/empty.txt", "");
    expectFileDialog(dataRoot() + "/Q&A");
    click(diagram(), bottomEdge("trial.csv"));
    // The folder's name holds an "&", which the saved tree has to carry in its escaped form. The
    // path on the disk keeps the plain one.
    EXPECT_THAT(saved(), HasSubstr(dataRoot() + "/Q&amp;A"));

    doubleClick(diagram(), textEnd("trial.csv"));
    EXPECT_TRUE(sheet().isVisible());
    EXPECT_EQ(sheetRow(2), "0,7");
}

// A folder added to the Maps lives only in its tree until the index is saved: a refresh, another index and exit ask.
TEST_F(DiagramEditing, AFolderAddedToTheMapsIsOfferedForSavingBeforeItIsLost)
{
    writeDataFile("R&D/trial.csv", "x\n7\n");
    writeDataFile("Q&A/empty.txt", "");
    const std::string index = writeDataFile("index.xml", R"(<vqzt rl="0" id=""><vqzt rl="a" id="R&amp;D">)"
                                                         R"(<vqzt rl="38" id="csv"/></vqzt></vqzt>)");
    loadMaps(index);
    window().resize(1600, 900);
    shell().showDiagramView(DiagramView::Maps);
    // The file dialog opens during the second click, so its answer must be queued before each
    // call.
    const auto addFolder = [] {
        pickFromPalette(ElemType::Database);
        click(diagram(), bottomEdge("trial.csv"));
    };
    const auto showsAddedFolder = [] { return contains(saved(), dataRoot() + "/Q&amp;A"); };
    expectFileDialog(dataRoot() + "/Q&A");
    addFolder();
    ASSERT_TRUE(showsAddedFolder());

    expectPopup({"Refresh"});
    expectButton("Cancel");
    click(diagram(), background(), Qt::RightButton);
    // dropAnswers tells whether queued answers were left over. False means that the question came
    // up and used its answer.
    EXPECT_FALSE(dropAnswers()) << "the question was asked";
    EXPECT_TRUE(showsAddedFolder());
    expectButton("No");
    loadMaps(index);
    EXPECT_FALSE(dropAnswers());
    EXPECT_FALSE(showsAddedFolder());
    // The index has just been loaded and holds nothing unsaved, so this load must not ask. No
    // answer is queued for it.
    loadMaps(index);

    expectFileDialog(dataRoot() + "/Q&A");
    addFolder();
    const std::string kept = writeDataFile("Automatons/kept.xml", "");
    expectButton("Yes");
    expectFileDialog(kept);
    pickMenu({"FILE", "Exit"});
    EXPECT_FALSE(window().isVisible());
    EXPECT_THAT(readFile(kept).value_or(""), HasSubstr(dataRoot() + "/Q&amp;A"));
}

TEST_F(DiagramEditing, PrintsEveryPageOrOnlyThePickedRule)
{
    openDiagram(manyRules(100));
    const auto printedPages = [] {
        QPrinter printer;
        printer.setOutputFileName(QString::fromStdString(dataRoot() + "/print.pdf"));
        printDiagramOn(printer);
        // The line break in the search text keeps "/Type /Pages", the node above the single pages,
        // out of the count.
        return QByteArray::fromStdString(readFile(dataRoot() + "/print.pdf").value_or("")).count("/Type /Page\n");
    };
    EXPECT_EQ(printedPages(), 3);
    chooseOn("r1", "Copy Element");
    EXPECT_EQ(printedPages(), 1);
    // Printing one rule must not leave its layout behind: on the screen the last rules still lie
    // one below the other.
    EXPECT_GT(elem(rowOf("r99")).y, elem(rowOf("r98")).y);

    // The print dialog offers the picked rule, chosen, and prints all of the diagram when All is chosen instead.
    const std::string pdf = dataRoot() + "/chosen.pdf";
    for (const auto& [chosen, pages] : {std::pair("printSelection", 1), std::pair("printAll", 3)}) {
        // chosen is a structured binding, which a lambda can't take by reference before C++20, so
        // it is captured as a copy under its own name.
        expectDialog([&, chosen = chosen](QDialog& dialog) {
            auto& printing = dynamic_cast<QPrintDialog&>(dialog);
            EXPECT_EQ(printing.printRange(), QAbstractPrintDialog::Selection);
            printing.findChild<QLineEdit*>("filename")->setText(QString::fromStdString(pdf)); // without a printer
            printing.findChild<QRadioButton*>(chosen)->click();
            printing.accept();
        });
        shell().commandTo(Pane::Diagram, Cmd::Print);
        EXPECT_EQ(QByteArray::fromStdString(readFile(pdf).value_or("")).count("/Type /Page\n"), pages) << chosen;
    }
}

TEST_F(DiagramEditing, ReportsAnElementsParameters)
{
    hover(diagram(), textEnd("c"));
    clearTrace();
    shell().commandTo(Pane::Diagram, Cmd::ElementParameters);
    // c follows a, which gives it an older sibling. It has no program, and an empty text gets no
    // line in the report.
    EXPECT_THAT(trace(), testing::AllOf(HasSubstr("group parent"), HasSubstr("older sibling"), HasSubstr("Label: c"),
                                        Not(HasSubstr("Program:"))));
    EXPECT_EQ(traceErrors(), "");
}

} // namespace
} // namespace tavrik::test
