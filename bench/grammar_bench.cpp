#include "automata/bnf_writer.h"
#include "automata/interpreter.h"
#include "automata/recursion.h"
#include "bench.h"
#include "elements/element_rows.h"
#include "support/app_test.h"

namespace tavrik::test {
namespace {

using bench::milliseconds;
using bench::report;

class GrammarBench : public AppTest {};

TEST_F(GrammarBench, FiveHundredRules)
{
    std::string grammar = "loop ::= { \"a\" | \"b\" } \"c\" ;\n";
    for (int rule = 0; rule < 500; ++rule)
        grammar += fmt::format(R"(r{} ::= r{} ( "b" | "c" x ) [ "d" ] {{ "," y }}* | "e" ;)", rule, rule + 1) + "\n";
    const std::string path = writeHomeFile("large.bnf", grammar);
    start();
    report("grammar: load 500 rules", milliseconds([&] { drop({path}); }), 1000);
    ASSERT_GE(levelEnd[curLevel] - levelFirst[curLevel], 5000);
    report("grammar: save 500 rules", milliseconds([&] { saveBnfFile(path); }, 5), 1000);
    report("grammar: test a chain of 500 rules for recursion", milliseconds([] { testRecursion(); }, 5), 200);
    const std::string input(2048, 'b');
    report("grammar: interpret 2,048 steps", milliseconds([&] { callRuleByName("loop", input); }, 5), 50);
}

} // namespace
} // namespace tavrik::test
