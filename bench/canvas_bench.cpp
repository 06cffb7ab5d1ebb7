/*
 * Times the diagram and sheet canvases under heavy input, by mouse and keyboard events sent
 * through the CanvasTest helpers. The tests build their input in memory, call start() before
 * opening anything, and do the slow setup outside the timed lambda, except where opening is itself
 * what is measured.
 */
#include "bench.h"
#include "support/canvas_test.h"

#include <QMainWindow>

namespace tavrik::bench {

using CanvasBench = test::CanvasTest;

TEST_F(CanvasBench, TenThousandElements)
{
    // Five elements a rule, counting the nested one that names r0, so 2,000 rules make 10,000.
    std::string rules;
    for (int rule = 0; rule < 2000; ++rule) {
        rules += fmt::format(R"(<vqzt rl="10" id="r{0}"><vqzt rl="1" id="a{0}"><vqzt rl="1 0 1" id="b{0}"/></vqzt>)"
                             R"(<vqzt rl="1 0 1" id="c{0}"><vqzt rl="3" id="r0"/></vqzt></vqzt>)",
                             rule);
    }
    start();
    openDiagram(rules);

    // Both points are looked up before the clock starts. Hovers alternate between them, so that
    // the pointer moves on each of the 21 runs.
    const QPoint points[] = {textEnd("a1"), textEnd("c2")};
    int turn = 0;
    report("hover in a diagram of 10,000 elements", milliseconds([&] { hover(diagram(), points[++turn % 2]); }, 21),
           16);
    click(diagram(), points[0]);
    report("keystroke in a diagram of 10,000 elements", milliseconds([] { type(diagram(), "x"); }, 21), 50);
}

TEST_F(CanvasBench, ALabelOfManyLines)
{
    // The tag of a web page, whose attributes are coloured apart.
    std::string attributes = "p";
    // The quotes are written as entities because this text goes inside the id attribute.
    for (int attribute = 0; attribute < 40'000; ++attribute)
        attributes += fmt::format(" a{}=&quot;1&quot;", attribute);
    start();
    const std::string elements = R"(<vqzt rl="10" id="r"><vqzt rl="b" id=")" + attributes + R"("/></vqzt>)";
    report("open and paint a diagram with a tag of 40,000 attributes", milliseconds([&] {
               openDiagram(elements);
               window().grab();
           }),
           500);
}

TEST_F(CanvasBench, FarDownALongSheet)
{
    std::string csv = "x,y\n";
    for (int row = 0; row < 200'000; ++row)
        csv += fmt::format("{0},{0}.5\n", row);
    start();
    openSheet(csv);
    // A wheel notch is 120 units in Qt, so this turns 190,000 notches down; cellAt is asked again
    // afterwards.
    turnWheel(sheet(), cellAt(5, 1), -120 * 190'000);
    doubleClick(sheet(), cellAt(5, 1));
    report("keystroke and step down in row 190,000 of a sheet",
           milliseconds(
               [] {
                   type(sheet(), "1");
                   QTest::keyClick(&sheet(), Qt::Key_Down);
               },
               21),
           50);
}

} // namespace tavrik::bench
