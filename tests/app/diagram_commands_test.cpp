// Commands of the diagram's menus and of the FILE menu, chosen as a user chooses them.

#include "documents/view/report_window.h"
#include "elements/element_rows.h"
#include "panels/mimic_chain.h"
#include "panels/panel_table.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_view.h"
#include "platform/files.h"
#include "shell/interaction.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"
#include "shell/view_kind.h"
#include "support/canvas_test.h"
#include "support/diagram_text.h"
#include "ui/canvas.h"
#include "ui/views.h"

#include <QImage>

namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Two nets of one shape: a place, an arc of weight 2, a transition, an arc of weight 3 and a
// second place. Depth is the number of leading spaces, and the last field before the colon is the
// element's number in hex. As the places carry 5 and 9, a renumbering to 1 and 2 shows at once.
constexpr std::string_view twoNets = R"(
7010:a
 1e 0 0 0 5:p
  c:2
   15 0 0 0 7:
    c:3
     1e 0 0 0 9:q
7010:b
 1e 0 0 0 5:r
  c:2
   15 0 0 0 7:
    c:3
     1e 0 0 0 9:s)";

// Each test calls start() itself and then open() for its diagram. The helpers look rows up by
// title in the diagram that is shown, so titles within one outline have to differ.
class DiagramCommands : public CanvasTest {
protected:
    // Turns the outline into an XML file and drops it on the window. The events are processed
    // before the trace is cleared, so that what loading writes there isn't taken for the output of
    // the command under test.
    void open(std::string_view outline)
    {
        // The counter gives each diagram of a test a file of its own, so opening a second one
        // doesn't overwrite the first.
        drop({writeHomeFile("diagram" + std::to_string(++opened_) + ".xml", diagramText(outline))});
        QApplication::processEvents();
        clearTrace();
    }

    static QPoint iconOf(std::string_view title) { return {boxOf(title).left() + 6, boxOf(title).top() + 8}; }

    // The numbers come back in the order of the titles, not in that of the rows, so a test can
    // compare them with a plain list.
    static std::vector<int> numbersOf(const std::vector<std::string_view>& titles)
    {
        std::vector<int> numbers;
        for (const std::string_view title : titles)
            numbers.push_back(elem(rowOf(title)).image);
        return numbers;
    }

    /// Clicks a command of the open panel.
    static void runFromPanel(std::string_view command)
    {
        const int row = rowTitled(command);
        // The click lands 3 pixels inside the right end of the command's row. The row is looked up
        // at the time of the call, so the panel must already be open.
        click(views().panel->canvas(), {elem(row).right - 3, elem(row).top + 12});
    }

    // Asks the running interpreter, so a name from an earlier command of the same test still
    // counts. The name goes between single quotes as it is and must be a plain identifier.
    static bool defined(std::string_view name)
    {
        return python(fmt::format("print('{0}' in globals())", name)) == "True";
    }

    /// The last snapshot: its picture, and its file's size.
    static std::pair<QImage, std::size_t> lastSnapshot()
    {
        const std::string path = dataRoot() + "/DataSpace/Bitmaps/last.bmp";
        // Snapshots share this one path, so the result has to be taken before the next picture is
        // copied. A missing file gives a null image and a size of 0.
        return {QImage(path.c_str()), readFile(path).value_or("").size()};
    }

    /// The right and bottom edges of what a range of rows painted.
    static QPoint paintedExtent(int first, int end)
    {
        QPoint extent;
        for (int row = first; row < end; ++row) {
            // Hidden rows are passed over because their edges would stretch the extent beyond what
            // is drawn. With no visible row the extent stays at (0, 0).
            if (!elem(row).flags.has(ElemFlag::Hidden))
                extent = {std::max(extent.x(), elem(row).right), std::max(extent.y(), elem(row).bottom)};
        }
        return extent;
    }

    /// A 24-bit file: the two headers, then rows padded to four bytes.
    static std::size_t bmpSize(QSize size) { return 54 + (3 * size.width() + 3) / 4 * 4 * size.height(); }

private:
    int opened_ = 0;
};

// Checks size, file format and destination of a snapshot, first for a diagram, then for a panel,
// and at last with a file that can't be written.
TEST_F(DiagramCommands, ASnapshotTakesWhatTheRowsCoverAndAMarginBesideIt)
{
    start();
    open("10:r\n 1:a\n  1:b\n 1:c");
    pickMenu({"FILE", "Copy Diagram Image to Report"});
    const QPoint diagram = paintedExtent(levelFirst[curLevel], levelEnd[curLevel]);
    const auto [picture, bytes] = lastSnapshot();
    // The bottom edge is itself a painted pixel row, so an edge at y needs y + 1 rows. To the
    // right a margin is added, which makes the width the right edge plus 8.
    EXPECT_EQ(picture.size(), QSize(diagram.x() + 8, diagram.y() + 1));
    EXPECT_EQ(bytes, bmpSize(picture.size()));
    // Byte 28 of a BMP file is the low byte of its bits per pixel: 14 bytes of file header, then
    // offset 14 in the info header.
    EXPECT_EQ(readFile(dataRoot() + "/DataSpace/Bitmaps/last.bmp").value().at(28), 24) << "bits a pixel";
    EXPECT_THAT(views().report->toHtml().toStdString(), HasSubstr("<img"));

    // A panel's picture keeps the margin below its last row as well.
    pickMenu({"VENUE", "sample"});
    pickMenu({"ANALYSIS", "Describe"});
    ASSERT_EQ(shownView(), ViewKind::Panel);
    pickMenu({"FILE", "Copy Panel Image to Trace"});
    const QPoint panel = paintedExtent(currentPanel().firstElem, currentPanel().endElem);
    const auto [panelPicture, panelBytes] = lastSnapshot();
    EXPECT_EQ(panelPicture.size(), QSize(panel.x() + 8, panel.y() + 8));
    EXPECT_EQ(panelBytes, bmpSize(panelPicture.size()));

    // A picture whose file can't be written stays out of the document as well.
    const std::string file = dataRoot() + "/DataSpace/Bitmaps/last.bmp";
    removeFile(file);
    // Making a folder below last.bmp turns that path into a folder, so the next snapshot can't
    // write its file there. The old file has to be removed first, or it would block the folder.
    ASSERT_FALSE(makeFolders(file + "/in the way"));
    // The picture copied before is still in the trace. Without this the check for "<img" would
    // find that one.
    clearTrace();
    pickMenu({"FILE", "Copy Panel Image to Trace"});
    EXPECT_THAT(traceErrors(), HasSubstr("last.bmp"));
    EXPECT_THAT(editor(Pane::Trace).toHtml().toStdString(), Not(HasSubstr("<img")));
}

// The picture of one rule head ended on the row of its box's bottom border, which it then lacked.
TEST_F(DiagramCommands, ASnapshotHoldsEverythingTheScreenDrawsForItsBoxes)
{
    start();
    open("10:r");
    pickMenu({"FILE", "Copy Diagram Image to Report"});
    const QImage picture = lastSnapshot().first;
    // Both pictures are compared by QRgb values, so the screen's image is brought to a format
    // without alpha first.
    const QImage screen = dynamic_cast<Canvas&>(diagram()).image().convertToFormat(QImage::Format_RGB32);
    // The loop over the rows below the picture would pass without testing anything if the screen
    // were no higher than the picture.
    ASSERT_GT(screen.height(), picture.height());
    // The bottom right corner serves as the page's colour. This needs a diagram small enough to
    // leave that corner empty, as a single rule head is.
    const QRgb page = screen.pixel(screen.width() - 1, screen.height() - 1);
    // Counts the pixels of row y that differ from the page, over the first width columns, so that
    // things drawn to the right of the picture don't count.
    const auto drawnIn = [&screen, page](int y, int width) {
        int count = 0;
        for (int x = 0; x < width; ++x)
            count += screen.pixel(x, y) != page ? 1 : 0;
        return count;
    };
    EXPECT_GT(drawnIn(picture.height() - 1, picture.width()), 0) << "the bottom border";
    for (int y = picture.height(); y < screen.height(); ++y)
        ASSERT_EQ(drawnIn(y, picture.width()), 0) << "drawn below the picture on row " << y;
    for (int x = 0; x < picture.width(); ++x)
        ASSERT_EQ(picture.pixel(x, picture.height() - 1), screen.pixel(x, picture.height() - 1)) << "column " << x;
}

// Four files are analyzed in turn without clearing the tree between them, so each expectation also
// depends on the analysis before it.
TEST_F(DiagramCommands, ADependencyTreeKeepsEachDefinitionOfANameApart)
{
    start();
    shell().showDiagramView(DiagramView::Depend);
    expectFileDialog(writeHomeFile("flow.py", "import os\nx=1\ny=x\nw=5\nif w:\n  v=w\nx=2\nz=x\n"));
    pickMenu({"FILE", "Analyze Dependency of Python file..."});
    // Lists title and level of the rows below the first one. "x1 y2" thus means a definition x
    // with y, which uses it, one level deeper.
    const auto tree = [] {
        std::string text;
        for (int row = levelFirst[curLevel] + 1; row < levelEnd[curLevel]; ++row)
            text += elemTitle(row) + std::to_string(elem(row).level) + " ";
        return text;
    };
    // z reads the x of x=2 and y that of x=1, so x appears twice, each time with its own user. w
    // is absent, although "if w:" and the indented v=w read it.
    EXPECT_EQ(tree(), "x1 y2 x1 z2 ");

    clearTrace();
    expectFileDialog(writeHomeFile("shapes.py", "import math\n\ndef area(r):\n    return math.pi * r * r\n\n"
                                                "class Circle:\n    radius = 1\n"));
    pickMenu({"FILE", "Analyze Dependency of Python file..."});
    EXPECT_THAT(trace(), HasSubstr("shapes.py assigns no name outside its functions and classes"));
    EXPECT_EQ(tree(), "x1 y2 x1 z2 ") << "the last tree stays";

    clearTrace();
    expectFileDialog(writeHomeFile("plain.py", "x = 1\ny = 2\n"));
    pickMenu({"FILE", "Analyze Dependency of Python file..."});
    EXPECT_THAT(trace(), HasSubstr("No statement of " + homeFolder() + "/plain.py uses a name that another one"));
    // This file does assign names, so here the old tree goes, unlike with shapes.py, where nothing
    // was assigned and the tree stayed.
    EXPECT_EQ(tree(), "");

    // Names as Python reads them, by the coding line.
    expectFileDialog(
        writeHomeFile("prices.py", "# coding: cp1251\n\xF6\xE5\xED\xE0=1\n\xE8\xF2\xEE\xE3=\xF6\xE5\xED\xE0\n"));
    pickMenu({"FILE", "Analyze Dependency of Python file..."});
    EXPECT_EQ(tree(), "цена1 итог2 ");
}

TEST_F(DiagramCommands, ADependencyTreeReadsStatementsAsPythonDoes)
{
    start();
    shell().showDiagramView(DiagramView::Depend);
    const auto tree = [] {
        std::string text;
        for (int row = levelFirst[curLevel] + 1; row < levelEnd[curLevel]; ++row)
            text += elemTitle(row) + std::to_string(elem(row).level) + " ";
        return text;
    };
    // Each line tries another way to read or bind a name: a byte order mark, "+=", a
    // comprehension, an f-string, a quote left open, an assignment inside a triple-quoted string,
    // a name beyond ASCII, a statement over two lines and a builtin's name used as a variable.
    const std::string source = "\xEF\xBB\xBF"
                               "rate = 2\n"
                               "total = 0\n"
                               "total += rate\n"
                               "print(total)\n"
                               "total = total * rate\n"
                               "big = total > 1 and rate or None\n"
                               "doubled = [total * i for i in range(3)]\n"
                               "label = f'{rate:d}'\n"
                               "note = 'left open\n"
                               "def show():\n"
                               "    return '''\n"
                               "rate = 0\n"
                               "'''\n"
                               "größe = (rate,\n"
                               "         total)\n"
                               "max = 3\n"
                               "capped = min(rate, max)\n";
    expectFileDialog(writeHomeFile("shapes.py", source));
    pickMenu({"FILE", "Analyze Dependency of Python file..."});
    // total has three definitions. The first is read by "+=", the second by total * rate, and the
    // third by big, doubled and größe. rate has one definition with six users, as "rate = 0" is
    // text within a string. print(total) defines nothing and leaves no row.
    EXPECT_EQ(tree(), "rate1 total2 total2 big2 label2 größe2 capped2 total1 total2 total1 total2 total1 big2 doubled2 "
                      "größe2 max1 capped2 ");
    // The quote left open in note is passed over without a message, and the lines after it are
    // still read, as größe and capped in the tree show.
    EXPECT_EQ(traceErrors(), "");

    // A bracket that is never closed leaves the lines after it to be read one by one.
    expectFileDialog(writeHomeFile("open.py", "x = 1\ny = max(x,\nz = x\n"));
    pickMenu({"FILE", "Analyze Dependency of Python file..."});
    EXPECT_EQ(tree(), "x1 y2 z2 ");
    EXPECT_THAT(traceErrors(),
                HasSubstr("Line 2 of " + homeFolder() + "/open.py opens a bracket that is never closed"));
}

// Selecting a net by its icon put the selected flag into the saved file. Pointing at a diagram leaves its file as it
// was: a click on each icon and a hover over each box, then Save.
TEST_F(DiagramCommands, ClicksAndHoversLeaveTheSavedFileAsItWas)
{
    start();
    const std::string file = homeFolder() + "/clicked.xml";
    open(std::string(twoNets) + "\n10:r\n 1 0 5:x\n  1:y\n10:calc\n 53:f\n  1d:op\nb:div\n b:span");
    // Saves to the same path each time and returns the file's bytes. The dialog's answer has to be
    // queued before the menu command opens the dialog.
    const auto savedBytes = [&] {
        expectFileDialog(file);
        pickMenu({"FILE", "Save Diagram..."});
        return readFile(file).value_or("");
    };
    const std::string before = savedBytes();
    // A save that fails gives an empty string, and two of those would compare equal. Finding the
    // last element of the outline shows that the reference is a whole file.
    ASSERT_THAT(before, HasSubstr(R"(id="span")"));
    click(diagram(), iconOf("a"));
    // The comparison after it means something only while the flag is set in memory.
    ASSERT_TRUE(elem(rowOf("a")).flags.has(ElemFlag::Selected));
    EXPECT_EQ(savedBytes(), before);
    for (const std::string_view title : {"b", "p", "r", "x", "calc", "f", "op", "div", "span"}) {
        SCOPED_TRACE(title);
        hover(diagram(), boxOf(title).center());
        click(diagram(), iconOf(title));
        pressTool("Diag"); // a rule's icon opens its properties in the panel
        EXPECT_EQ(savedBytes(), before);
    }
}

// Selection and menu point at different nets here: a is selected by its icon, while the menu is
// opened on b. A command from the menu goes by the menu's net, one from the panel by the
// selection.
TEST_F(DiagramCommands, APetriCommandWorksOnTheNetOfItsMenu)
{
    start();
    open(twoNets);
    click(diagram(), iconOf("a"));
    ASSERT_TRUE(elem(rowOf("a")).flags.has(ElemFlag::Selected));

    chooseOn("b", "Assign Place/Transition IDs");
    // p and q keep 5 and 9, while r and s get 1 and 2 in the order of their rows.
    EXPECT_EQ(numbersOf({"p", "q", "r", "s"}), (std::vector{5, 9, 1, 2}));
    chooseOn("b", "Run Formulate");
    EXPECT_TRUE(defined("b_in"));
    EXPECT_FALSE(defined("a_in"));

    // From the Processor panel, whose commands work on the selected rules.
    pressTool("Build Panel");
    runFromPanel("Assign Place/Transition IDs");
    // The panel's command numbers the selected net a. b has its numbers from before, so both nets
    // now read 1 and 2.
    EXPECT_EQ(numbersOf({"p", "q", "r", "s"}), (std::vector{1, 2, 1, 2}));
    runFromPanel("Run Formulate");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_TRUE(defined("a_in"));
}

// A net named like a module or builtin that generated code relies on, or like the workbench's own values, has its
// matrices under that name and a "_", so that numpy, print, the module tr and the marking of a stepped net stay.
TEST_F(DiagramCommands, ANetNamedLikeWhatTheWorkbenchUsesLeavesItAlone)
{
    start();
    for (const std::string name : {"np", "print", "tr", "tr_mark"}) {
        open(fmt::format("7010:{}\n 1e 0 0 0 1:p\n  c:2\n   15 0 0 0 1:\n    c:3\n     1e 0 0 0 2:q", name));
        chooseOn(name, "Run Formulate");
        EXPECT_EQ(traceErrors(), "") << name;
        EXPECT_EQ(python("print(np.zeros(2).sum(), type(print).__name__, type(tr).__name__)"),
                  "0.0 builtin_function_or_method module")
            << name;
        // The net's own matrix is the output less the input, [0, 3] - [2, 0] = [-2, 3]. The input
        // matrix is looked for under both spellings, since its name may be free even where the
        // net's own name is taken.
        EXPECT_EQ(python(fmt::format("print({0}_.tolist(), {0}_in_.tolist() if '{0}_in_' in globals() else "
                                     "{0}_in.tolist())",
                                     name)),
                  "[[-2.0, 3.0]] [[2.0, 0.0]]")
            << name;
    }
    open("7010:plain\n 1e 0 0 0 1:p\n  c:2\n   15 0 0 0 1:\n    c:3\n     1e 0 0 0 2:q");
    chooseOn("plain", "Run Formulate");
    EXPECT_TRUE(defined("plain") && defined("plain_in") && defined("plain_out")) << "other names are as they were";
}

// The outline has 5000 places numbered 7, each with an arc to a transition. Comparing the whole
// error text, not a part of it, shows that the message comes once and not for each element.
TEST_F(DiagramCommands, ANetTooLargeToNumberIsRefusedOnce)
{
    start();
    std::string outline = "7010:big\n";
    for (int place = 0; place < 5000; ++place)
        outline += " 1e 0 0 0 7:\n  c:\n   15:\n";
    open(outline);
    chooseOn("big", "Assign Place/Transition IDs");
    EXPECT_EQ(traceErrors(),
              "The net \"big\" has 5000 places and 5000 transitions, where 4095 of each can be numbered.\n");
    EXPECT_EQ(elem(rowOf("big") + 1).image, 7) << "the numbers stay";

    clearTrace();
    chooseOn("big", "Run Formulate");
    EXPECT_EQ(traceErrors(),
              "The net \"big\" has 5000 places and 5000 transitions, where 4095 of each can be numbered.\n");
    EXPECT_FALSE(defined("big_in"));
}

TEST_F(DiagramCommands, RunMimicStartsAtTheProcedureOfItsMenu)
{
    start();
    open("3010:first\n 1d:one\n3010:second\n 1d:two");
    chooseOn("second", "Run Mimic");
    // The run begins at the first element below the chosen procedure, neither at that procedure's
    // head nor in the first procedure of the diagram.
    EXPECT_EQ(shell().panelState().chain.mark, elem(rowOf("two")).nodeAddress);
}

TEST_F(DiagramCommands, AFailedPetriExportDefinesAndReplacesNothing)
{
    start();
    open("7010:good\n 1e 0 0 0 1:\n  c:2\n   15 0 0 0 1:\n    c:3\n     1e 0 0 0 2:");
    chooseOn("good", "Run Formulate");
    ASSERT_EQ(traceErrors(), "");
    ASSERT_EQ(curSheetName(), "test");
    // The second sheet row holds the matrix of the good net. The failing nets below are measured
    // against it, as a partly written export would change this row.
    const std::string incidence = sheetRow(2);

    // The outlines are all refused, each for the reason beside it. Numbers are hex: 1388 is 5000,
    // above the limit of 4095. Two parallel arcs of 1e308 are each a valid double, but their sum
    // of 2e308 is not.
    const struct {
        std::string_view outline;
        std::string_view reason;
    } cases[] = {
        {"7010:bad\n 1e 0 0 0 1388:\n  c:2\n   15 0 0 0 1:\n    c:3\n     1e 0 0 0 2:", "place 5000 is numbered"},
        {"7010:bad\n 1e 0 0 0 1:\n  c:2\n   15 0 0 0 1:\n    c:3\n     1e 0 0 0 0:", "place 0 is numbered"},
        {"7010:bad\n 1e 0 0 0 1:\n  c:1e999\n   15 0 0 0 1:\n    c:3\n     1e 0 0 0 2:", "weight \"1e999\""},
        {"7010:bad\n 1e 0 0 0 1:\n  c:2\n   15 0 0 0 1:\n    c:nan\n     1e 0 0 0 2:", "weight \"nan\""},
        {"7010:bad\n 1e 0 0 0 1:\n  c:-inf\n   1e 0 0 0 2:", "weight \"-inf\""},
        {"7010:bad\n 1e 0 0 0 1:\n  c 0 5:1e308\n   15 0 0 0 1:\n  c 0 5:1e308", "add up beyond the range"},
        {"7010:bad\n 1e 0 0 0 1:\n  c:0\n   15 0 0 0 1:\n    c:3\n     1e 0 0 0 2:", "weight \"0\" takes no token"},
        {"7010:bad\n 1e 0 0 0 1:\n  c:2\n   15 0 0 0 1:\n    c:-2\n     1e 0 0 0 2:", "weight \"-2\" takes no token"},
        {"7010:bad\n 1e 0 0 0 1:in\n  c:2\n   15 0 0 0 1:\n    c:3\n     1e 0 0 0 1:", "Two places carry the number 1, "
                                                                                       "\"in\" and one without a name"},
        {"7010:bad\n 1e 0 0 0 1:\n  c:\n   15 0 0 0 1:t\n 1e 0 0 0 2:\n  c:\n   15 0 0 0 1:u",
         "Two transitions carry the number 1, \"t\" and \"u\""},
    };
    for (const auto& [outline, reason] : cases) {
        SCOPED_TRACE(reason);
        open(outline);
        chooseOn("bad", "Run Formulate");
        EXPECT_THAT(traceErrors(), HasSubstr(reason));
        // None of the three names may exist after any case. One left behind would also make the
        // cases after it fail, since the interpreter runs on through the loop.
        for (const char* name : {"bad_in", "bad_out", "bad"})
            EXPECT_FALSE(defined(name)) << name;
        EXPECT_EQ(sheetRow(2), incidence) << "the dataset \"test\" keeps the last net's matrix";
    }
    EXPECT_TRUE(defined("good"));
    EXPECT_EQ(python("print(vars(__import__('pytavrik')).get('petri_0'))"), "None");

    // Firing the transitions of a net that fails, or from a marking that is no list of numbers, keeps the marking.
    python("tr_mark = 'kept'");
    // Both rules fire through a call: bad(1) reaches a net with the weight nan, and good(nan, 1)
    // passes a marking that holds no number. The net good is still defined from the start of the
    // test.
    open("7010:bad\n 1e 0 0 0 1:\n  c:nan\n   15 0 0 0 1:\n7e10:step\n 51:bad(1)\n7e10:other\n 51:good(nan, 1)");
    pressTool("Build Panel");
    for (const std::string_view step : {"step", "other"}) {
        SCOPED_TRACE(step);
        clearTrace();
        click(diagram(), iconOf(step));
        runFromPanel("Fire the enabled transitions");
        EXPECT_THAT(traceErrors(), HasSubstr(step == "step" ? "weight \"nan\"" : "must be a list of numbers"));
        EXPECT_EQ(python("print(tr_mark)"), "kept");
    }
}

// A command that doesn't fit the element or the document must explain itself in the trace: a
// page's command on a rule, then a diagram's command on a page.
TEST_F(DiagramCommands, CommandsThatHaveNothingToWorkOnSaySo)
{
    start();
    open("10:r\n 1d:op");
    for (const std::string_view title : {"r", "op"}) {
        clearTrace();
        chooseOn(title, "View Source Code");
        EXPECT_THAT(traceErrors(), HasSubstr("View Source Code shows the markup of a page")) << title;
    }

    expectFileDialog(writeHomeFile("page.html", "<html><body><p>Some text</p></body></html>"));
    pickMenu({"FILE", "Load Diagram from XML File..."});
    ASSERT_THAT(documents().current().path, testing::EndsWith("page.html"));
    clearTrace();
    pickMenu({"FILE", "Save Diagram To EBNF File As..."});
    EXPECT_THAT(traceErrors(),
                HasSubstr("Only a diagram read from an .xml, .vqzt, .bnf or .ebnf file is saved as EBNF"));
}

} // namespace
} // namespace tavrik::test
