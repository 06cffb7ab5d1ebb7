#include "bench.h"
#include "pylink/client.h"
#include "pylink/interpreters.h"
#include "runner/scanner.h"
#include "support/app_test.h"

namespace tavrik::bench {
namespace {

using PythonSpeed = test::AppTest;

TEST_F(PythonSpeed, StatementsAndCalls)
{
    constexpr int runs = 501;
    start();
    for (const auto& [index, name] : {std::pair{0, "embedded"}, {1, "bridge"}}) {
        padInterp.fill(index);
        ASSERT_EQ(python("6*7"), "42");
        report(fmt::format("Python, {}: a statement printed into Trace", name),
               milliseconds([] { runScript("print(6*7)\n"); }, runs), 1);
        report(fmt::format("Python, {}: a statement with a tr. call", name),
               milliseconds([] { runScript("x=tr.job(echo)\n"); }, runs), 1);
    }
}

/// Cuts a whole script into statements.
std::size_t scan(std::string_view script)
{
    std::size_t statements = 0;
    for (StatementScanner scanner(script); scanner.next();)
        ++statements;
    return statements;
}

TEST(ScriptSpeed, StatementsAreCutFromLargeAndHostileScripts)
{
    constexpr std::size_t size = 4000000;
    std::string ordinary;
    while (ordinary.size() < size)
        ordinary += "rows = [f'{x!r:>{w}}' for x in data]  # it's\ntr.gen.load(frame, 'a b', f(c, d))\n";
    std::string nested;
    while (nested.size() < size)
        nested += "f'{";
    report("Statements cut from 4 MB of f-strings and tr. calls", milliseconds([&] { scan(ordinary); }, 5), 500);
    report("Statements cut from 4 MB of f-strings open in f-strings", milliseconds([&] { scan(nested); }, 3), 3000);
}

} // namespace
} // namespace tavrik::bench
