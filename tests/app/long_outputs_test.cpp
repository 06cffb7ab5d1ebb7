// What a long run prints, and what a run can't take: every line lands in the Report or the Trace or is counted where
// it was cut, the window paints meanwhile, and a statement too long to run says what to do.

#include "documents/document.h"
#include "documents/view/pad_window.h"
#include "documents/view/run_selection.h"
#include "documents/view/trace_window.h"
#include "paint_watch.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/shell.h"
#include "support/app_test.h"
#include "support/peak_memory.h"
#include "ui/views.h"

#include <QCoreApplication>
#include <QTextBlock>

#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace tavrik::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class LongOutputs : public AppTest {
protected:
    void SetUp() override
    {
        start();
        shell().showPane(Pane::Pad3);
        clearTrace();
    }

    static PadWindow& pad() { return *views().pads[3]; }

    static void runPad(const std::string& source)
    {
        pad().command(Cmd::LoadText, source);
        pad().command(Cmd::Run, static_cast<int>(RunMode::ToTrace));
    }

    static std::vector<std::string> traceLines()
    {
        std::vector<std::string> lines;
        const std::string all = trace();
        for (const std::string_view line : splitLines(all))
            if (!line.empty())
                lines.emplace_back(line);
        return lines;
    }
};

/// The lines of a document's text that follow its first line starting with `from`, or all of them, without the empty
/// lines at the end.
std::vector<std::string> linesAfter(const std::string& text, std::string_view from = {})
{
    std::vector<std::string> lines;
    bool found = from.empty();
    for (const std::string_view line : splitLines(text)) {
        if (found)
            lines.emplace_back(line);
        found = found || line.starts_with(from);
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

/// Whether the lines are the numbers from `first` on, one after the other, each once.
testing::AssertionResult countFrom(const std::vector<std::string>& lines, long first)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != std::to_string(first + long(i)))
            return testing::AssertionFailure() << "line " << i << " is \"" << lines[i] << "\", not " << first + long(i);
    }
    return testing::AssertionSuccess();
}

// A run that printed 1,000,000 lines for the Report left most of them in neither document: the Report turned away
// whole the first piece of output that it could not take, and the Trace dropped what it never showed without a count.
// The Report takes all that it can lay out, the Trace the rest after a red line that says so, and the first line of
// the Trace counts what it dropped.
TEST_F(LongOutputs, EveryLineOfALongRunIsShownOrCountedWhereItWasDropped)
{
    constexpr long printed = 290'000;
    shell().showPane(Pane::Report);
    reportDocument().load({});
    runScript(fmt::format("for i in range({}): print(i)\n", printed), {.output = RunOutput::Report});
    QCoreApplication::processEvents();
    // The first piece of a statement's output is followed by a line end of its own.
    std::vector<std::string> report = linesAfter(reportDocument().text());
    std::erase(report, "");
    EXPECT_GT(report.size(), 250'000u) << "the Report takes all that it can lay out";
    EXPECT_TRUE(countFrom(report, 0));
    const std::string overflow = "The Report holds at most 300000 lines on the screen: the rest of this output follows "
                                 "here.";
    EXPECT_EQ(traceErrors(), overflow + "\n");
    std::vector<std::string> traced = linesAfter(trace(), overflow);
    EXPECT_TRUE(countFrom(traced, long(report.size())));
    EXPECT_EQ(report.size() + traced.size(), std::size_t(printed));

    // With a tenth of its bounds, the Trace keeps the latest lines, and the red line at its top counts the others.
    clearTrace();
    traceDocument().keepLatestOutput(10'000, 400'000);
    runScript(fmt::format("for i in range({}): print(i)\n", 100'000));
    QCoreApplication::processEvents();
    const std::string kept = trace();
    const std::string_view notice = splitLines(kept).front();
    long dropped = 0;
    ASSERT_EQ(std::sscanf(std::string(notice).c_str(), "Earlier output was dropped: %ld lines", &dropped), 1) << notice;
    EXPECT_EQ(traceErrors(), std::string(notice) + "\n");
    traced = linesAfter(kept, "Earlier output was dropped");
    ASSERT_GE(traced.size(), 7'900u);
    EXPECT_LE(traced.size(), 10'000u);
    EXPECT_TRUE(countFrom(traced, 100'000 - long(traced.size())));
    // the line feed that the output began with is dropped too
    EXPECT_EQ(dropped, 100'000 - long(traced.size()) + 1);
}

// A megabyte of output went into the Trace or the Report in one edit, and near its bound the Trace dropped its oldest
// lines in that same edit, so that Qt laid out again all that it kept: the window went unpainted for most of a second.
// Output goes in a piece at a time, and the window paints between the pieces.
TEST_F(LongOutputs, TheWindowPaintsWhileALongOutputGoesIn)
{
    constexpr int printed = 150'000; // in one piece of output, about a megabyte
    for (const Pane pane : {Pane::Trace, Pane::Report}) {
        shell().showPane(pane);
        const QTextDocument& document = pane == Pane::Trace ? traceDocument() : reportDocument();
        // the number on the last line that holds text
        const auto lastShown = [&] {
            QTextBlock line = document.lastBlock();
            while (line.isValid() && line.text().isEmpty())
                line = line.previous();
            return line.isValid() ? std::atol(line.text().toStdString().c_str()) : 0L;
        };
        int paintsHalfway = 0;
        {
            const PaintWatch watch(window(), [&](const QWidget&, std::size_t) {
                paintsHalfway += int(lastShown() > 0 && lastShown() < printed - 1);
            });
            runScript(fmt::format("print('\\n'.join(str(i) for i in range({})))\n", printed),
                      {.output = pane == Pane::Report ? RunOutput::Report : RunOutput::Trace});
        }
        QCoreApplication::processEvents();
        EXPECT_GT(paintsHalfway, 0) << "the window paints between the pieces of the output";
        EXPECT_EQ(lastShown(), printed - 1);
    }
    EXPECT_THAT(text(Pane::Trace), testing::StartsWith("Earlier output was dropped: "));
    EXPECT_THAT(text(Pane::Report), testing::StartsWith("0\n1\n2\n"));
}

// The Trace keeps only its latest lines, but the undo steps of what it was given, and the text that Qt keeps for them,
// held every line that a run had printed: 40 MB more for each 200,000 lines, for as long as the program ran.
TEST_F(LongOutputs, TheTraceLetsGoOfTheLinesThatItDrops)
{
    if (!peaksAreTheProgramsOwn)
        GTEST_SKIP() << "the sanitizer keeps freed memory back";
    const auto residentKilobytes = [] {
        long pages = 0, resident = 0;
        std::ifstream("/proc/self/statm") >> pages >> resident;
        return resident * (sysconf(_SC_PAGESIZE) / 1024);
    };
    long afterFirst = 0;
    for (int round = 0; round < 6; ++round) {
        runScript("for i in range(200000): print('line', i, 'of a long run of output')\n");
        if (round == 0)
            afterFirst = residentKilobytes();
    }
    EXPECT_THAT(traceLines().back(), HasSubstr("line 199999 of a long run"));
    EXPECT_LT(residentKilobytes() - afterFirst, 50'000) << "kB held after five more runs";
}

// A statement over the runner's limit was refused with "Oversize line" alone, which said neither which statement,
// nor how long it was, nor what to do.
TEST_F(LongOutputs, AStatementTooLongToRunIsNamedWithItsSizeAndTheLimit)
{
    runPad("print(1)\nx = '" + std::string(40'000, 'z') + "'\nprint(2)\n");
    EXPECT_THAT(traceLines(), ElementsAre("1", testing::StartsWith("Oversize line")));
    EXPECT_EQ(traceErrors(),
              "Oversize line: the statement that begins \"x = '" + std::string(35, 'z') +
                  "...\" "
                  "holds 40006 bytes once its tr calls are written out, and a statement holds at most "
                  "32667. It and the statements after it did not run: split it into shorter statements, or "
                  "read a long value from a file.\n");

    // So is a call of tr whose arguments are more than one call carries.
    clearTrace();
    python("getattr(tr, 'job')('x' * 40000)");
    EXPECT_THAT(traceErrors(),
                testing::ContainsRegex("tavrik.error: The argument is too long: the call of tr.job takes "
                                       "400[0-9][0-9] bytes, and one call carries at most 32767; pass a "
                                       "long text in a file\n"));
}

} // namespace
} // namespace tavrik::test
