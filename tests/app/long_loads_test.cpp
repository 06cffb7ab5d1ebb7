// Loads of large files through the FILE menu, which say how far they have come and let the window paint meanwhile.

#include "paint_watch.h"

#include "data/data_slots.h"
#include "documents/text_search.h"
#include "documents/view/pad_window.h"
#include "elements/node_store.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/commands.h"
#include "support/canvas_test.h"
#include "ui/views.h"

#include <QClipboard>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <fmt/format.h>

namespace tavrik::test {
namespace {

class LongLoads : public CanvasTest {
protected:
    void SetUp() override { start(); }
};

// A grammar or a CSV file of some megabytes moved its notice, but the window around it was not painted until the
// load was over.
TEST_F(LongLoads, TheWindowPaintsWithTheNoticeOfAGrammarOrACsvFile)
{
    // Few rules of long literals, as a document holds some tens of thousands of elements.
    std::string grammar;
    const std::string literal(2'000, 'x');
    for (int rule = 0; grammar.size() < 12'000'000; ++rule)
        grammar += fmt::format("r{} ::= \"{}\" ;\n", rule, literal);
    std::string csv = "number,text,value\n";
    for (int row = 0; csv.size() < 12'000'000; ++row)
        csv += fmt::format("{0},\"text, {0}\",{0}.25\n", row);
    struct Case {
        std::string path;
        std::function<void()> open;
    };
    const Case cases[] = {
        {writeDataFile("long.ebnf", grammar),
         [&] {
             openDiagram(R"(<vqzt rl="10" id="empty"/>)");
             pickMenu({"FILE", "Load Diagram from EBNF File..."});
         }},
        {writeHomeFile("long.csv", csv),
         [&] {
             pressTool("Sheet");
             pickMenu({"FILE", "Load Dataset..."});
         }},
    };
    for (const auto& [path, open] : cases) {
        // The menu bar paints once the file dialog has closed, and then again only as the window does.
        int menuPaints = 0;
        std::vector<std::string> notices;
        {
            const PaintWatch watch(window(), [&](const QWidget& widget, std::size_t notices) {
                menuPaints += &widget == window().menuBar() && notices > 0;
            });
            expectFileDialog(path);
            open();
            notices = watch.notices;
        }
        EXPECT_GE(notices.size(), 2U) << path;
        EXPECT_GT(menuPaints, 0) << path;
        EXPECT_EQ(traceErrors(), "") << path;
    }
}

// A frame of fifty million numbers makes some 970 MB of text, more than a sheet can hold. Its rows were made until
// the node store ran out, for many seconds with the window held, before the refusal came.
TEST_F(LongLoads, AFrameTooLargeForASheetIsRefusedBeforeItsRowsAreMade)
{
    python("big = pd.DataFrame(np.random.default_rng(1).random((1_000_000, 50)))");
    for (const std::string_view load : {"tr.gen.load(big)", "tr.gen.fill(big)"}) {
        clearTrace();
        const std::size_t storeSize = nodeStore.size();
        int menuPaints = 0;
        {
            const PaintWatch watch(
                window(), [&](const QWidget& widget, std::size_t) { menuPaints += &widget == window().menuBar(); });
            python(load);
        }
        EXPECT_EQ(traceErrors(), "Cannot load \"big\": there is no room for so many rows.\n") << load;
        EXPECT_LT(nodeStore.size(), storeSize + storeSize / 100) << load;
        EXPECT_GT(menuPaints, 0) << load;
    }
    // One that fits is measured the same way, and loads.
    clearTrace();
    python("big = pd.DataFrame(np.zeros((500_000, 50)))\ntr.gen.load(big)");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(dataSlots()[dataSlots().current].name, "big");
    EXPECT_EQ(dataSlots()[dataSlots().current].rowCount, 500'001);
}

// A cell of many megabytes became one row that every pass over the sheet took seconds to read; a file with such a
// record is refused, and a frame is refused the same way.
TEST_F(LongLoads, AFrameWithACellLongerThanASheetRowHoldsIsRefused)
{
    python("long = pd.DataFrame({'a': [1, 2], 'b': ['short', 'x' * 20_000_000]})");
    for (const std::string_view load : {"tr.gen.load(long)", "tr.gen.fill(long)"}) {
        clearTrace();
        python(load);
        EXPECT_EQ(traceErrors(),
                  "Cannot load \"long\": record 3 is longer than 16 MB, the most that a sheet row holds.\n")
            << load;
    }
}

// A Pad read its whole text back once a file had gone in, to know it unchanged when saved, and the cursor that it
// read through had Qt lay the text out to its end first: some seconds for a source of megabytes, with the window held.
// The view lays out what it shows, and the rest while it serves its events. Characters that the Pad holds in a form of
// its own (a paragraph separator within a line, a line too long to break) took that road again.
TEST_F(LongLoads, APadLaysOutALongSourceAfterTheLoadNotBeforeItEnds)
{
    const auto sourceOf = [](const std::string& everyHundredth) {
        std::string source = "# coding: utf-8\n";
        for (int line = 0; source.size() < 3'000'000; ++line) {
            source += fmt::format("value_{0} = {0} * 2  # a comment\u00a0with a no-break space\n", line);
            if (line % 100 == 0)
                source += everyHundredth;
        }
        return source;
    };
    const std::string sources[] = {
        sourceOf(""),
        sourceOf("text = 'a paragraph\u2029separator, a line\u2028separator and a NEL\u0085'\n"),
        sourceOf("page = 2\f\vx = 3\n"),
        sourceOf(fmt::format("data = '{}'\n", std::string(2'000, 'A'))),
    };
    shell().showPane(Pane::Pad0);
    PadWindow& pad = *views().pads[0];
    for (const std::string& source : sources) {
        const std::string path = writeDataFile("long.py", source);
        pad.doc().setModified(false);
        ASSERT_TRUE(pad.loadSourceFile(path));
        EXPECT_EQ(pad.text(), source);
        // Unchanged, it saves as the file's own bytes.
        const std::string copy = joinPath(dataRoot(), "copy.py");
        ASSERT_TRUE(pad.saveSourceTo(copy));
        EXPECT_EQ(readFile(copy), source);
        EXPECT_EQ(pad.doc().lastBlock().layout()->lineCount(), 0) << "laid out to its end";
    }
}

// Selecting all of a long Pad just after its load, going to its end or finding a word there placed a cursor where Qt
// had not laid the text out yet, and Qt laid all of it out in one go before the window could paint again.
TEST_F(LongLoads, APadJustLoadedLaysOutWhatASelectionOrAFindReachesAPieceAtATime)
{
    std::string source;
    for (int line = 0; source.size() < 4'000'000; ++line)
        source += fmt::format("value_{0} = {0} * 2  # a comment\n", line);
    source += "last_line = 1\n";
    const std::string path = writeDataFile("long.py", source);
    shell().showPane(Pane::Pad0);
    PadWindow& pad = *views().pads[0];
    struct Case {
        std::string what;
        std::function<void()> act;
        std::string selected;
    };
    const Case cases[] = {
        {"Select All", [&] { pad.command(Cmd::SelectAll); }, source},
        {"Ctrl+A", [&] { QTest::keyClick(&pad, Qt::Key_A, Qt::ControlModifier); }, source},
        {"Ctrl+Shift+End", [&] { QTest::keyClick(&pad, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); },
         source},
        {"Find", [&] { findText(pad.doc(), {QStringLiteral("LAST_line")}, SearchFrom::Top); }, "last_line"},
    };
    for (const auto& [what, act, selected] : cases) {
        ASSERT_TRUE(pad.loadSourceFile(path));
        ASSERT_EQ(pad.doc().lastBlock().layout()->lineCount(), 0) << what;
        int menuPaints = 0;
        std::vector<std::string> notices;
        {
            const PaintWatch watch(window(), [&](const QWidget& widget, std::size_t notices) {
                menuPaints += &widget == window().menuBar() && notices > 0;
            });
            act();
            notices = watch.notices;
        }
        EXPECT_FALSE(notices.empty()) << what;
        EXPECT_GT(menuPaints, 0) << what;
        EXPECT_EQ(pad.selectedText(), selected) << what;
    }
    // Copying all of it wrote an excerpt of the whole text first, for seconds.
    pad.command(Cmd::SelectAll);
    int menuPaints = 0;
    {
        const PaintWatch watch(window(), [&](const QWidget& widget, std::size_t notices) {
            menuPaints += &widget == window().menuBar() && notices > 0;
        });
        pad.command(Cmd::Copy);
        EXPECT_FALSE(watch.notices.empty());
    }
    EXPECT_GT(menuPaints, 0);
    const QMimeData& copied = *QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(copied.text().toStdString(), source);
    EXPECT_TRUE(copied.data(QStringLiteral("text/rtf")).startsWith("{\\rtf1"));
}

// A Series goes to the SERIES sheet a row at a time, and the window was held for as long as that took: some seconds
// for a few million items.
TEST_F(LongLoads, TheWindowPaintsWhileALongSeriesGoesToTheSeriesSheet)
{
    python("s = pd.Series(np.arange(3_000_000) / 4)");
    int menuPaints = 0;
    {
        const PaintWatch watch(
            window(), [&](const QWidget& widget, std::size_t) { menuPaints += &widget == window().menuBar(); });
        python("tr.gen.load(s)");
    }
    EXPECT_EQ(traceErrors(), "");
    EXPECT_EQ(dataSlots()[dataSlots().series].rowCount, 3'000'001);
    EXPECT_GE(menuPaints, 3);
}

} // namespace
} // namespace tavrik::test
