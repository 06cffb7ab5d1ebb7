/*
 * Times how EBNF grammars of extreme size and shape are loaded, saved, tested for recursion and
 * run, by the interpreter or by a compiled automaton. Most tests build the grammar as text, write
 * it to the home folder and load it through the FILE menu; the figures go to report with a bound
 * and sometimes a reference. The counts between levelFirst and levelEnd show that a load has
 * filled the document before later steps are timed.
 */
#include "automata/bnf_writer.h"
#include "automata/compiler.h"
#include "automata/core_engine.h"
#include "automata/image_text.h"
#include "automata/interpreter.h"
#include "automata/recursion.h"
#include "bench.h"
#include "elements/element_rows.h"
#include "paint_gaps.h"
#include "panels/rule_index.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/folders.h"
#include "support/canvas_test.h"

#include <sys/resource.h>

namespace tavrik::test {
namespace {

using bench::median;
using bench::milliseconds;
using bench::report;

// loadTime also starts the program, so a test calls it once. A test that loads several files calls
// start itself and then nextLoadTime for each.
class GrammarBench : public CanvasTest {
protected:
    /// Starts the program and times loading the grammar file through the FILE menu.
    double loadTime(const std::string& path)
    {
        start();
        return nextLoadTime(path);
    }

    /// The same in the program that runs.
    double nextLoadTime(const std::string& path)
    {
        // The small diagram and the answer to the file dialog are set up before the clock starts,
        // so that only the menu command and the load behind it are measured.
        openDiagram(R"(<vqzt rl="10" id="x"/>)");
        expectFileDialog(path);
        return milliseconds([&] { pickMenu({"FILE", "Load Diagram from EBNF File..."}); });
    }
};

TEST_F(GrammarBench, FiveHundredRules)
{
    std::string grammar = "loop ::= { \"a\" | \"b\" } \"c\" ;\n";
    // Rule 0 becomes r0 ::= r1 ( "b" | "c" x ) [ "d" ] { "," y }* | "e" ; since fmt reads a
    // doubled brace as one. The chain ends at r499, which calls r500, a name without a rule.
    for (int rule = 0; rule < 500; ++rule)
        grammar += fmt::format(R"(r{} ::= r{} ( "b" | "c" x ) [ "d" ] {{ "," y }}* | "e" ;)", rule, rule + 1) + "\n";
    const std::string path = writeHomeFile("large.bnf", grammar);
    report("grammar: load 500 rules", loadTime(path), 1000);
    // At least ten elements for each of the 500 rules; with fewer, the test stops and the figures
    // below are not taken.
    ASSERT_GE(levelEnd[curLevel] - levelFirst[curLevel], 5000);
    report("grammar: save 500 rules", milliseconds([&] { saveBnfFile(path); }, 5), 1000);
    report("grammar: test a chain of 500 rules for recursion", milliseconds([] { testRecursion(); }, 5), 200);
    // The repetition in loop accepts each of these letters, so it goes round 2,048 times, and the
    // "c" after it never comes.
    const std::string input(2048, 'b');
    report("grammar: interpret 2,048 steps", milliseconds([&] { callRuleByName("loop", input); }, 5), 50);
}

TEST_F(GrammarBench, ALongSequenceOfTerms)
{
    std::string grammar = "r ::= ";
    for (int term = 0; term < 10000; ++term)
        grammar += fmt::format("t{} ", term);
    const std::string path = writeHomeFile("sequence.bnf", grammar + ";\n");
    report("grammar: load a sequence of 10,000 terms", loadTime(path), 2000);
    ASSERT_GE(levelEnd[curLevel] - levelFirst[curLevel], 10000);
    report("grammar: save a sequence of 10,000 terms", milliseconds([&] { saveBnfFile(path); }, 3), 1000);
}

TEST_F(GrammarBench, ACycleThroughEightThousandRules)
{
    std::string grammar;
    // The remainder closes the ring: r7999 calls r0. Each rule gives at least a head, a call and a
    // literal, hence the 24,000 below.
    for (int rule = 0; rule < 8000; ++rule)
        grammar += fmt::format("r{} ::= r{} \"a\" ;\n", rule, (rule + 1) % 8000);
    loadTime(writeHomeFile("cycle.bnf", grammar));
    ASSERT_GE(levelEnd[curLevel] - levelFirst[curLevel], 24000);
    report("grammar: test a cycle through 8,000 rules for recursion", milliseconds([] { testRecursion(); }, 3), 500);
}

// Every production written on one line is read, until the document holds no more.
TEST_F(GrammarBench, OneLineOfFiveMegabytes)
{
    std::string grammar;
    // The size is tested before each rule, so the text ends with a whole rule, at 5,000,000 bytes
    // or slightly more, and has no line break.
    for (int rule = 0; grammar.size() < 5'000'000; ++rule)
        grammar += fmt::format(R"(r{} ::= "a" r{} ; )", rule, rule + 1);
    report("grammar: load one line of 5 MB", loadTime(writeHomeFile("line.bnf", grammar)), 2500);
}

// 6,000 rules of one long literal each, at 1, 5 and 10 MB, through the FILE menu, against reading the file: 10 MB in
// under a second, and a load that grows no faster than the file.
TEST_F(GrammarBench, LongLiteralsGrowWithTheirSize)
{
    start();
    std::vector<double> loads;
    // Overwritten in each round, so the figure reported at the end is that of the 10 MB file.
    double unpainted = 0;
    for (const std::size_t megabytes : {1, 5, 10}) {
        constexpr int rules = 6000;
        // This is 1,000,000 / 6,000 - 20 = 146 letters for 1 MB and 1,646 for 10 MB; the 20 leaves
        // room for the rest of the line. The arithmetic is unsigned, so a quotient below 20 would
        // wrap to a huge length.
        const std::string literal(megabytes * 1'000'000 / rules - 20, 'x');
        std::string grammar;
        for (int rule = 0; rule < rules; ++rule)
            grammar += fmt::format("r{} ::= \"{}\" ;\n", rule, literal);
        const std::string path = writeHomeFile(fmt::format("literals{}.bnf", megabytes), grammar);
        const double reading = milliseconds([&] { ASSERT_TRUE(readFile(path)); });
        // Made after the plain read, whose time would otherwise count as a gap without a paint.
        const bench::PaintGaps gaps(window());
        loads.push_back(nextLoadTime(path));
        unpainted = gaps.longest();
        ASSERT_GE(levelEnd[curLevel] - levelFirst[curLevel], 2 * rules);
        report(fmt::format("grammar: load 6,000 long literals, {} MB (ref: read it)", megabytes), loads.back(), 1000,
               reading);
    }
    // A load that grows in step with the file gives 10 / 5 = 2 here, and 10 as the reference.
    report("grammar: 10 MB of long literals against 5 MB (ref: 1 MB)", loads[2] / loads[1], 2, loads[2] / loads[0],
           "x");
    report("grammar:   the longest the window goes unpainted in 10 MB", unpainted, 500);
}

TEST_F(GrammarBench, ThirtyThousandAlternatives)
{
    std::string grammar = "r ::= ";
    for (int alternative = 0; alternative < 30000; ++alternative)
        grammar += fmt::format("{}\"a{}\" ", alternative == 0 ? "" : "| ", alternative);
    const std::string path = writeHomeFile("alternatives.bnf", grammar + ";\n");
    loadTime(path);
    ASSERT_GE(levelEnd[curLevel] - levelFirst[curLevel], 30000);
    report("grammar: save a rule of 30,000 alternatives", milliseconds([&] { saveBnfFile(path); }, 3), 500);
}

TEST_F(GrammarBench, RepetitionsNestedAThousandDeep)
{
    const std::string path =
        writeHomeFile("nested.ebnf", "a = " + std::string(1000, '{') + "x" + std::string(1000, '}') + " ;\n");
    report("grammar: load repetitions nested 1,000 deep", loadTime(path), 1000);
}

TEST_F(GrammarBench, BracketsAndCommentsThatNothingCloses)
{
    std::string grammar = "r ::= ";
    // Two brackets a round make 100,000, and the lines below open as many comments. Searching to
    // the end of the file for each closer would take time that grows with the square of the size.
    for (int bracket = 0; bracket < 50000; ++bracket)
        grammar += "( { ";
    grammar += ";\n";
    for (int line = 0; line < 50000; ++line)
        grammar += "(* /* \n";
    const std::string path = writeHomeFile("open.bnf", grammar + "after ::= e ;\n");
    report("grammar: load 100,000 open brackets and comments", loadTime(path), 2000);
}

// In a process of its own, so that the peak is that of this load.
TEST_F(GrammarBench, TenMegabytesOfOpeningBrackets)
{
    const std::string path = writeHomeFile("brackets.ebnf", "r ::= " + std::string(10'000'000, '('));
    loadTime(path);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    report("grammar: peak memory after loading 10 MB of \"(\"", static_cast<double>(usage.ru_maxrss) / 1024, 400, {},
           "MB");
}

TEST_F(GrammarBench, ACompiledAutomatonReadsInLinearTime)
{
    const std::string path = writeHomeFile("words.xml", R"(<vqzt rl="0" id="">
        <vqzt rl="10 0 0 100000" id="r"><vqzt rl="9 0 1" id=""/><vqzt rl="1 0 1" id="ab"/><vqzt rl="1 0 1" id="ac"/>
            <vqzt rl="1" id="d"><vqzt rl="3 0 1" id="t"/></vqzt><vqzt rl="6" id=""/></vqzt>
        <vqzt rl="10 0 0 100000" id="t"><vqzt rl="1" id="x"><vqzt rl="9 0 2" id=""/><vqzt rl="1 0 2" id="y"/>
            <vqzt rl="6" id=""/></vqzt></vqzt></vqzt>)");
    start();
    drop({path});
    ASSERT_TRUE(buildAutomaton(findRuleHead("r")));
    const auto image = parseAutoImage(*readFile(joinPath(folders().szDataRoot, "Automatons/AutoImages/r.$1.c")), "r");
    ASSERT_TRUE(image);
    // One repeat is 11 bytes, so 12,500 of them make 137,500 bytes and 100,000 make 1,100,000.
    const auto inputOf = [](std::size_t repeats) {
        std::string input;
        for (std::size_t i = 0; i < repeats; ++i)
            input += "ab ac dxyy ";
        return input;
    };
    const std::string small = inputOf(12'500);
    const std::string large = inputOf(100'000);
    // The two are read in turn, so that a machine whose speed changes from one second to the next changes both.
    std::vector<double> smallTimes, largeTimes;
    CoreRegisters registers{};
    for (int run = 0; run < 5; ++run) {
        smallTimes.push_back(milliseconds([&] { ASSERT_GE(runCoreEngine(*image, small, registers).outcome, 0); }));
        largeTimes.push_back(milliseconds([&] { ASSERT_GE(runCoreEngine(*image, large, registers).outcome, 0); }));
    }
    const double smallTime = median(smallTimes);
    report("automaton: read 137 KB", smallTime, 50);
    // Linear reading takes 8 times the small time; the extra half leaves room for variation.
    report("automaton: read 1.1 MB (8 times the input)", median(largeTimes), 8.5 * smallTime);
}

} // namespace
} // namespace tavrik::test
