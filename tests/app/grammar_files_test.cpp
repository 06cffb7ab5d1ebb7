#include "platform/files.h"
#include "support/canvas_test.h"

namespace tavrik::test {
namespace {

/// Grammars read from EBNF files and saved again, through the FILE menu.
class GrammarFiles : public CanvasTest {
protected:
    void SetUp() override { start(); }

    /// Loads the grammar and returns the text that saving it writes.
    std::string readAndSave(std::string_view grammar)
    {
        openDiagram(R"(<vqzt rl="10" id="empty"/>)");
        const std::string name = "grammar" + std::to_string(++grammars_);
        expectFileDialog(writeDataFile(name + ".ebnf", grammar));
        clearTrace();
        pickMenu({"FILE", "Load Diagram from EBNF File..."});
        const std::string saved = writeDataFile(name + "-saved.ebnf", "");
        expectFileDialog(saved);
        pickMenu({"FILE", "Save Diagram To EBNF File As..."});
        return readFile(saved).value_or("");
    }

private:
    int grammars_ = 0;
};

TEST_F(GrammarFiles, NamesTakeEveryLetter)
{
    for (const std::string_view production :
         {"größe ::= \"ä\" | \"€\" ;", "r ::= Ärger straße_2 été ;", "Δx ::= [ μ ] { Ω }* ;"}) {
        EXPECT_EQ(readAndSave(std::string(production) + "\r\n"), std::string(production) + "\r\n");
        EXPECT_EQ(traceErrors(), "");
    }
}

TEST_F(GrammarFiles, RulesCallRulesOfEveryName)
{
    const std::string grammar = "r ::= größe Δx ;\r\ngröße ::= \"a\" ;\r\nΔx ::= \"b\" ;\r\n";
    EXPECT_EQ(readAndSave(grammar), grammar);
    clearTrace();
    chooseOn("r", "Compile Rule Set");
    EXPECT_THAT(trace(), testing::HasSubstr("Participating Rule    1 [größe]"));
    EXPECT_THAT(trace(), testing::HasSubstr("Participating Rule    2 [Δx]"));
    EXPECT_THAT(trace(), testing::HasSubstr("Build Completed"));
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(GrammarFiles, ALongSequenceIsReadAndWrittenWhole)
{
    std::string production = "r ::= ";
    for (int term = 0; term < 10000; ++term)
        production += (term % 2 == 0 ? "t" + std::to_string(term) : "\"x" + std::to_string(term) + "\"") + " ";
    production += ";\r\n";
    EXPECT_EQ(readAndSave(production), production);
    EXPECT_EQ(traceErrors(), "");

    // The diagram saved as an element file opens as it was.
    const std::string diagram = writeDataFile("long.xml", "");
    expectFileDialog(diagram);
    pickMenu({"FILE", "Save Diagram..."});
    const std::string copy = writeDataFile("long-copy.xml", readFile(diagram).value_or(""));
    drop({copy});
    const std::string saved = writeDataFile("long-again.ebnf", "");
    expectFileDialog(saved);
    pickMenu({"FILE", "Save Diagram To EBNF File As..."});
    EXPECT_EQ(readFile(saved), production);
    EXPECT_EQ(traceErrors(), "");
}

TEST_F(GrammarFiles, ARuleOfManyAlternativesIsWrittenWhole)
{
    std::string alternatives;
    for (int alternative = 0; alternative < 30000; ++alternative)
        alternatives += fmt::format("{}\"a{}\" ", alternative == 0 ? "" : "| ", alternative);
    const std::string saved = readAndSave("r ::= " + alternatives + ";\r\n");
    EXPECT_EQ(traceErrors(), "");
    std::string joined = saved;
    for (std::size_t wrap; (wrap = joined.find("\r\n    ")) != std::string::npos;)
        joined.replace(wrap, 6, "");
    EXPECT_EQ(joined, "r ::= " + alternatives + ";\r\n");
    EXPECT_EQ(readAndSave(saved), saved) << "and reads back";
}

} // namespace
} // namespace tavrik::test
