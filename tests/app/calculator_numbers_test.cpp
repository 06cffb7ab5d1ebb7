#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/canvas_test.h"


namespace tavrik::test {
namespace {

using testing::HasSubstr;
using testing::Not;

/// Diagrams of formula elements, loaded from DataSpace and run as a user runs them.
class CalculatorNumbers : public CanvasTest {
protected:
    void SetUp() override
    {
        start();
        openDiagram(R"(<vqzt rl="10" id="empty"/>)");
    }

    /// Loads the elements from a file of DataSpace, runs the rule "calc" and returns what Trace shows.
    std::string runRule(std::string_view elements)
    {
        const std::string file = "DataSpace/numbers" + std::to_string(++diagrams_) + ".xml";
        expectFileDialog(writeDataFile(file, "<vqzt rl=\"0\" id=\"\">" + std::string(elements) + "</vqzt>"));
        pickMenu({"FILE", "Load Diagram from DataSpace..."});
        clearTrace();
        chooseOn("calc", "Run Emulation");
        return trace();
    }

private:
    int diagrams_ = 0;
};

TEST_F(CalculatorNumbers, TheMessagesOfTheBuiltInsEndTheirLines)
{
    const std::string trace = runRule(R"xml(<vqzt rl="10" id="calc">
        <vqzt rl="3" id="_filter"><vqzt rl="3" id="_email something">
        <vqzt rl="3" id=".DownloadUpdate"><vqzt rl="3" id=".SetReminder soon"><vqzt rl="53" id="f" cp="x=6*7">
        <vqzt rl="3" id=".print ^x|"><vqzt rl="3" id="other"><vqzt rl="&gt;" id="75"><vqzt rl="6" id=""/></vqzt>
        <vqzt rl="53" id="g" cp="print(333)"/></vqzt></vqzt></vqzt></vqzt></vqzt></vqzt></vqzt></vqzt>
        <vqzt rl="10" id="other"><vqzt rl="53" id="h" cp="print(5)"/></vqzt>)xml");
    const std::vector<std::string_view> lines = splitLines(trace);
    const auto line = [&lines](std::string_view start) {
        const auto found =
            std::find_if(lines.begin(), lines.end(), [start](std::string_view l) { return l.starts_with(start); });
        return found == lines.end() ? std::string("(none)") : std::string(*found);
    };
    EXPECT_EQ(line("test "), "test ") << trace;
    EXPECT_THAT(line("null: "), testing::EndsWith("  [something]")) << trace;
    EXPECT_EQ(line("Download Update"), "Download Update") << trace;
    EXPECT_THAT(line("Reminder: "), testing::EndsWith(" [soon]")) << trace;
    EXPECT_EQ(line("42"), "42.") << trace;
    EXPECT_THAT(line("call: "), testing::EndsWith("[other]")) << trace;
    EXPECT_EQ(line("double: "), "double: 0.000000  75.000000") << trace;
    EXPECT_THAT(trace, HasSubstr("\nprint(333)\n")) << trace;
}

} // namespace
} // namespace tavrik::test
