/*
 * Times the expansion of large rules, the mouse and the keyboard in a long panel, and the opening
 * and painting of an Operator with a very long label and program. loadRepeated builds each
 * document from a pattern and leaves it shown. Expansion works on that shown document, while the
 * other tests hand the returned element to showMenu.
 */
#include "bench.h"

#include "elements/documents.h"
#include "elements/element.h"
#include "elements/readers.h"
#include "elements/tree.h"
#include "panels/panel_table.h"
#include "panels/venue_expansion.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_commands.h"
#include "panels/view/panel_view.h"
#include "shell/shell.h"
#include "support/app_test.h"
#include "ui/views.h"

#include <QTest>

namespace tavrik::test {
namespace {

using bench::milliseconds;
using bench::report;
using PanelsBench = AppTest;

/// Makes a document of `count` numbered copies of `pattern` inside one element, and returns that element.
NodeId loadRepeated(std::string_view outerType, std::string_view pattern, int count)
{
    std::string text = fmt::format(R"(<vqzt rl="0" id=""><vqzt rl="{}" id="bench" cp="bench">)", outerType);
    // The pattern is a format string known only at run time, so a literal brace in it would have
    // to be doubled.
    for (int number = 0; number < count; ++number)
        text += fmt::format(fmt::runtime(pattern), number);
    documents().shown = webPageDocSlot;
    const NodeId root = documents().init(documents().shown, "bench", "bench");
    readElemText(documents().current(), text + "</vqzt></vqzt>");
    return firstChild(firstChild(root));
}

TEST_F(PanelsBench, Expansion)
{
    start();
    loadRepeated("10", R"(<vqzt rl="1" id="word {}"/>)", 30000);
    report("expand one rule of 30,000 alternatives", milliseconds([] { expandVenue(); }, 5), 300);
    // The number is used twice in a copy, so the field is written {0}: the first copy is an
    // element r0 with another r0 inside.
    loadRepeated("10", R"(<vqzt rl="10" id="r{0}"><vqzt rl="3 0 1" id="r{0}"/><vqzt rl="1 0 1" id="x"/></vqzt>)",
                 10000);
    report("expand 10,000 rules with calls and labels", milliseconds([] { expandVenue(); }, 5), 300);
}

TEST_F(PanelsBench, Input)
{
    start();
    showMenu(loadRepeated(
        "12",
        R"(<vqzt rl="1d" id="Operator {}, whose label is long enough to wrap in the view of a small screen" cp="1"><vqzt rl="222" id="3"/></vqzt>)",
        100));
    QWidget& canvas = views().panel->canvas();
    const auto centre = [](int row) { return QPoint(elem(row).left + 40, elem(row).top + 12); };
    const int first = currentPanel().firstElem + 1;
    int moves = 0;
    // The offsets run 1, 2, 3, 0, 1 and so on, so each move lands on another row than the one
    // before.
    report("mouse move in a panel of 200 rows", milliseconds([&] { hover(canvas, centre(first + ++moves % 4)); }, 51),
           16);
    // The click picks a row before the keys are sent to the canvas.
    click(canvas, centre(first + 1));
    report("keystroke in a panel of 200 rows", milliseconds([&] { QTest::keyClick(&canvas, 'a'); }, 51), 16);
}

TEST_F(PanelsBench, ALongOperator)
{
    start();
    const auto timesOf = [](int length) {
        const std::string text(length, 'z');
        // The text is filled in here, so the pattern that loadRepeated gets has no field left and
        // its single copy comes out unchanged.
        const NodeId panel =
            loadRepeated("12", fmt::format(R"(<vqzt rl="1d" id="Op" cp="{0}"/><vqzt rl="1d" id="{0}"/>)", text), 1);
        const double opening = milliseconds([&] { showMenu(panel); });
        // Measured before the pointer goes to the icon, so without the tip that the third figure
        // includes.
        const double painting = milliseconds([] { views().panel->canvas().redraw(); }, 5);
        // The program shows as a tip beside the icon.
        QWidget& canvas = views().panel->canvas();
        const Element& icon = elem(rowTitled("Op"));
        hover(canvas, {icon.left + 6, icon.top + 6});
        const double hovering = milliseconds([] { views().panel->canvas().redraw(); }, 5);
        return std::tuple(opening, painting, hovering);
    };
    // The shorter text is measured so that ten times its cost, which is what linear work would
    // need, can stand beside each large figure. The bounds themselves are fixed.
    const auto [openingTenth, paintingTenth, hoveringTenth] = timesOf(100000);
    const auto [opening, painting, hovering] = timesOf(1000000);
    report("panel: open a 1,000,000-letter Operator, vs 10 x 100,000", opening, 500, 10 * openingTenth);
    report("panel: repaint it, vs 10 x 100,000", painting, 100, 10 * paintingTenth);
    report("panel: repaint with its program as a tip, vs 10 x 100,000", hovering, 100, 10 * hoveringTenth);
}

} // namespace
} // namespace tavrik::test
