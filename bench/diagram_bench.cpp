/*
 * Times opening, hovering, typing, routing, painting and text measuring in diagrams, along with
 * the scan of Python definitions. Most tests turn a short outline into a file with diagramText and
 * drop it on the program, while the scan needs no program and is a plain TEST. Where growth
 * matters, a smaller case gives the reference column.
 */
#include "bench.h"
#include "diagrams/element_edit.h"
#include "diagrams/layout.h"
#include "diagrams/py_depend.h"
#include "elements/element_rows.h"
#include "panels/element_text.h"
#include "panels/frame_items.h"
#include "shell/canvas_geometry.h"
#include "shell/shell.h"
#include "support/app_test.h"
#include "support/diagram_text.h"

namespace tavrik::test {
namespace {

using bench::milliseconds;
using bench::report;

class DiagramBench : public AppTest {};

TEST_F(DiagramBench, TenThousandElements)
{
    std::string outline;
    for (int rule = 0; rule < 910; ++rule)
        outline += successiveChoices("rule" + std::to_string(rule), 5);
    const std::string path = writeHomeFile("large.xml", diagramText(outline));
    start();
    report("diagram: open 10,000 elements", milliseconds([&] { drop({path}); }), 500);
    // The dropped diagram is reached through the current level, so head is read after the drop.
    // The assertion stops the test if the outline yields fewer than 10,000 elements.
    const int head = levelFirst[curLevel];
    ASSERT_GE(levelEnd[curLevel] - head, 10000);

    QWidget& canvas = view(Pane::Diagram);
    int turn = 0;
    const auto hoverNext = [&] {
        // Gives head + 2, then head + 1, and so on, so that successive hovers meet different
        // elements.
        const Element& element = elem(head + 1 + ++turn % 2);
        hover(canvas, {element.left + 30, element.top + 10});
    };
    report("diagram: hover among 10,000 elements", milliseconds(hoverNext, 21), 16);

    // Editing must be under way before the keystrokes are timed, since they are meant for this
    // element's text.
    beginElementEdit(head + 1);
    report("diagram: keystroke among 10,000 elements", milliseconds([&] { type(canvas, "x"); }, 21), 50);
}

TEST_F(DiagramBench, OneRuleOfManyChoices)
{
    start();
    drop({writeHomeFile("choices.xml", diagramText(successiveChoices("r", 250)))});
    report("diagram: route 250 successive choices", milliseconds([] { layoutElems(); }, 11), 50);
}

TEST_F(DiagramBench, ALongLabel)
{
    start();
    // Returns the time to open a label of this length and the median of five repaints. With cost
    // in proportion to length, the 1,000,000 letters take ten times the 100,000, which is the
    // reference printed.
    const auto timesOf = [&](int length) {
        const std::string path =
            writeHomeFile("label" + std::to_string(length) + ".xml",
                          diagramText("10:r\n 1 0 1:" + std::string(length, 'z') + "\n 1 0 2:b\n"));
        const double opening = milliseconds([&] { drop({path}); });
        return std::pair(opening, milliseconds([] { shell().redraw(Pane::Diagram); }, 5));
    };
    const auto [openingTenth, paintingTenth] = timesOf(100000);
    const auto [opening, painting] = timesOf(1000000);
    report("diagram: open a 1,000,000-letter label, vs 10 x 100,000", opening, 500, 10 * openingTenth);
    report("diagram: repaint it, vs 10 x 100,000", painting, 100, 10 * paintingTenth);
}

TEST_F(DiagramBench, AWideEditField)
{
    start();
    drop({writeHomeFile("field.xml", diagramText("10:r\n 1 0 1:field\n"))});
    const int field = levelFirst[curLevel] + 1;
    // Turns the plain element into an edit field by hand before it is measured. The text stays at
    // 100,000 letters while pnl1 goes from 300 to 30,000, so the two figures differ by width
    // alone.
    elem(field).routeFlags.set(RouteFlag::GroupBox);
    elem(field).type = ElemType::FrameItem;
    elem(field).pnl7 = static_cast<int>(ItemKind::EditField);
    const auto measuring = [&](int width, int length) {
        elem(field).pnl1 = width;
        return milliseconds([&] { sizeElementText(FontSlot::Label, std::string(length, 'z'), field); });
    };
    report("diagram: 100,000 letters in an edit field 30,000 px wide", measuring(30000, 100000), 50,
           measuring(300, 100000));
}

TEST(DiagramScan, ManyDefinitions)
{
    // v0 and the 32,767 lines after it make 32,768 definitions. Each later one uses its
    // predecessor and v0, as in v2 = v1 + v0, which gives one long chain and one name used
    // everywhere.
    std::string source = "v0 = 1\n";
    for (int line = 1; line < 32768; ++line)
        source += fmt::format("v{} = v{} + v0\n", line, line - 1);
    report("diagram: scan 32,768 Python definitions", milliseconds([&] { pyDefinitions(source); }, 5), 200);
}

} // namespace
} // namespace tavrik::test
