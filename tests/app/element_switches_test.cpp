// What the switches of the element menu change, read back by every part of the workbench that honours them.

#include "automata/interpreter.h"
#include "automata/petri_export.h"
#include "elements/element_rows.h"
#include "platform/files.h"
#include "pylink/python_literal.h"
#include "support/canvas_test.h"
#include "support/diagram_text.h"
#include "ui/canvas.h"

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

class ElementSwitches : public CanvasTest {
protected:
    ElementSwitches() { start(); }

    /// The fill just inside the box's lower right corner, clear of its text and icons, with no element current.
    static QColor fillOf(std::string_view title)
    {
        QTest::keyClick(&diagram(), Qt::Key_Escape);
        hover(diagram(), {1, boxOf(title).bottom() + 40});
        const QRect box = boxOf(title);
        return dynamic_cast<Canvas&>(diagram()).image().pixelColor(box.right() - 3, box.bottom() - 3);
    }

    /// The captions of the menu of an element.
    std::vector<std::string> menuOf(std::string_view title)
    {
        std::vector<std::string> items;
        expectPopup([&items](QMenu& menu) {
            for (const std::vector<std::string>& path : enabledItems(menu))
                items.push_back(path.back());
            menu.close();
        });
        click(diagram(), textEnd(title), Qt::RightButton);
        return items;
    }
};

TEST_F(ElementSwitches, ADisabledElementIsLeftOutOfEveryRunAndDrawnAsSuch)
{
    const std::string diagramFile = writeHomeFile(
        "calc.xml", R"x(<vqzt rl="0" id=""><vqzt rl="10" id="calc"><vqzt rl="53" id="f" cp="print(1+1)">)x"
                    R"x(<vqzt rl="53" id="g" cp="print(2+2)"/></vqzt></vqzt></vqzt>)x");
    drop({diagramFile});
    const QColor enabledFill = fillOf("g");
    chooseOn("g", "Disable Element");
    EXPECT_THAT(menuOf("g"), testing::Contains("Enable Element"));
    EXPECT_EQ(fillOf("g"), QColor(0xF0, 0xF0, 0xF0)) << "the light fill of a disabled element";
    EXPECT_NE(fillOf("g"), enabledFill);
    EXPECT_EQ(fillOf("f"), enabledFill);

    clearTrace();
    chooseOn("calc", "Execute");
    EXPECT_THAT(trace(), HasSubstr("Print: 2.\n"));
    EXPECT_THAT(trace(), Not(HasSubstr("Print: 4.")));

    // The compiled automaton leaves it out as well, and the file keeps the switch.
    clearTrace();
    chooseOn("calc", "Run Emulation");
    EXPECT_THAT(trace(), Not(HasSubstr("4")));
    expectFileDialog(diagramFile);
    pickMenu({"FILE", "Save Diagram..."});
    EXPECT_THAT(readFile(diagramFile).value_or(""), HasSubstr(R"(rl="53 0 0 4000000" id="g")"));

    chooseOn("g", "Enable Element");
    EXPECT_EQ(fillOf("g"), enabledFill);
    clearTrace();
    chooseOn("calc", "Execute");
    EXPECT_THAT(trace(), HasSubstr("Print: 4.\n"));
}

struct DiagramCase {
    std::string element;
    std::string command;
    std::string saved; ///< the saved file's elements, each as id:rl, as ElementTree reads them
    std::string said;  ///< a substring of the Trace
};

// Each command of an element's menu, once on a small diagram, checked against the saved file as ElementTree reads it.
TEST_F(ElementSwitches, EveryElementCommandChangesTheSavedDiagramAsItSays)
{
    const std::string diagram = R"(<vqzt rl="0" id=""><vqzt rl="10" id="r"><vqzt rl="1 0 5" id="a">)"
                                R"(<vqzt rl="1" id="b"/></vqzt><vqzt rl="1 0 5" id="c"/></vqzt></vqzt>)";
    // A rule head is saved with its top-level bit. The children of a deleted element that joins another by its
    // label go on from that other one.
    const std::vector<DiagramCase> cases = {
        {"a", "Delete Element", "r:10 0 0 2 c:1 b:1", ""},
        {"a", "Delete Branch", "r:10 0 0 2 c:1 0 5", ""},
        {"a", "Break Right Connection", "r:10 0 0 2 a:1 b:1 c:1 0 5", ""},
        {"b", "Break Right Connection", "r:10 0 0 2 a:1 0 5 b:1 c:1 0 5", "\"b\" has no right connection to break"},
        {"r", "Toggle Wrap Flag", "r:10 0 0 202 a:1 0 5 b:1 c:1 0 5", ""},
        {"c", "Disable Element", "r:10 0 0 2 a:1 0 5 b:1 c:1 0 5 4000000", ""},
        {"a", "Toggle Hex Format", "r:10 0 0 2 a:1 0 5 1000 b:1 c:1 0 5", ""},
        {"a", "Toggle Silent", "r:10 0 0 2 a:1 0 5 100000 b:1 c:1 0 5", ""},
    };
    int opened = 0;
    for (const DiagramCase& each : cases) {
        SCOPED_TRACE(each.element + ": " + each.command);
        const std::string file = writeHomeFile(fmt::format("d{}.xml", ++opened), diagram);
        drop({file});
        clearTrace();
        chooseOn(each.element, each.command);
        if (!each.said.empty()) {
            EXPECT_THAT(trace(), HasSubstr(each.said));
        }
        expectFileDialog(file);
        pickMenu({"FILE", "Save Diagram..."});
        EXPECT_EQ(python(fmt::format("import xml.etree.ElementTree as ET\n"
                                     "print(' '.join(e.get('id') + ':' + e.get('rl') for e in ET.parse({}).iter() "
                                     "if e.get('id')))",
                                     pythonLiteral(file))),
                  each.saved);
    }
}

// End did nothing, so that after Ctrl+A a typed letter replaced the whole label.
TEST_F(ElementSwitches, EndPutsTheCaretAfterTheLastCharacterOfALabel)
{
    drop({writeHomeFile("labels.xml", diagramText("10:r\n 1:caf\u00e9"))});
    click(diagram(), textEnd("caf\u00e9"));
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    QApplication::sendEvent(&diagram(), &selectAll);
    QTest::keyClick(&diagram(), Qt::Key_End);
    type(diagram(), "s\n");
    EXPECT_EQ(outline(), "r(caf\u00e9s)");
}

// Execute read a literal toggled Not or case-insensitive as a plain one, which the compiled automaton does not.
TEST_F(ElementSwitches, ExecuteReadsALiteralAsItsSwitchesSay)
{
    drop({writeHomeFile("literals.xml", R"x(<vqzt rl="0" id=""><vqzt rl="10" id="r"><vqzt rl="1" id="a">)x"
                                        R"x(<vqzt rl="53" id="f" cp="print(1)"/></vqzt></vqzt></vqzt>)x")});
    const auto runsOn = [](std::string_view input) {
        clearTrace();
        runAutomaton(rowOf("r"), input);
        return contains(trace(), "Print: 1.");
    };
    EXPECT_TRUE(runsOn("a") && !runsOn("A") && !runsOn("b"));
    chooseOn("a", "Toggle Case Sensitive");
    EXPECT_TRUE(runsOn("a") && runsOn("A") && !runsOn("b"));
    chooseOn("a", "Toggle Not");
    EXPECT_TRUE(!runsOn("a") && !runsOn("A") && runsOn("b") && !runsOn(""));
    chooseOn("a", "Toggle Case Sensitive");
    EXPECT_TRUE(!runsOn("a") && runsOn("A") && runsOn("b"));
}

// Toggle Hex Format makes a literal stand for the character of its code, in Execute as in the compiled automaton.
TEST_F(ElementSwitches, ALiteralInHexFormatReadsTheCharacterOfItsCode)
{
    drop({writeHomeFile("codes.xml", R"x(<vqzt rl="0" id=""><vqzt rl="10" id="r"><vqzt rl="1" id="0x41">)x"
                                     R"x(<vqzt rl="53" id="f" cp="print(1)"/></vqzt></vqzt></vqzt>)x")});
    const auto runsOn = [](std::string_view input) {
        clearTrace();
        runAutomaton(rowOf("r"), input);
        return contains(trace(), "Print: 1.");
    };
    EXPECT_TRUE(runsOn("0x41") && !runsOn("A"));
    chooseOn("0x41", "Toggle Hex Format");
    EXPECT_TRUE(runsOn("A") && !runsOn("0x41"));
    chooseOn("0x41", "Toggle Hex Format");
    EXPECT_TRUE(runsOn("0x41") && !runsOn("A"));
}

// A net with one arc disabled: the matrices hold only the other arc's weight.
TEST_F(ElementSwitches, APetriExportLeavesOutADisabledArc)
{
    drop({writeHomeFile("net.xml", diagramText("7010:n\n 1e 0 0 0 1:p\n  c:2\n   15 0 0 0 1:t\n    c 0 0 4000000:3\n"
                                               "     1e 0 0 0 2:q"))});
    ASSERT_TRUE(formulatePN(rowOf("n"), false));
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(python("print(n_in.tolist(), n_out.tolist())"), "[[2.0, 0.0]] [[0.0, 0.0]]");
}

} // namespace
} // namespace tavrik::test
