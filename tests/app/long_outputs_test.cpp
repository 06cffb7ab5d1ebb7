// What a long run prints, and what a run can't take: every line lands in the Report or the Trace or is counted where
// it was cut, the window paints meanwhile, and a statement too long to run says what to do.

#include "documents/document.h"
#include "documents/view/pad_window.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "documents/view/run_selection.h"
#include "shell/shell.h"
#include "support/app_test.h"
#include "ui/views.h"

#include <fmt/format.h>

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

// A statement over the runner's limit was refused with "Oversize line" alone, which said neither which statement,
// nor how long it was, nor what to do.
TEST_F(LongOutputs, AStatementTooLongToRunIsNamedWithItsSizeAndTheLimit)
{
    runPad("print(1)\nx = '" + std::string(40'000, 'z') + "'\nprint(2)\n");
    EXPECT_THAT(traceLines(), ElementsAre("1", testing::StartsWith("Oversize line")));
    EXPECT_EQ(traceErrors(), "Oversize line: the statement that begins \"x = '" + std::string(35, 'z') + "...\" "
                             "holds 40006 bytes once its tr calls are written out, and a statement holds at most "
                             "32667. It and the statements after it did not run: split it into shorter statements, or "
                             "read a long value from a file.\n");
}

} // namespace
} // namespace tavrik::test
