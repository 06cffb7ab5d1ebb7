/*
 * Times short statements on two interpreters, the Stop of an endless loop on each interpreter that
 * answers, and the cutting of large scripts into statements. The first two run in the started
 * program and choose an interpreter by filling padInterp with its index; the last uses the scanner
 * alone.
 */
#include "app/busy_bar_presses.h"
#include "bench.h"
#include "platform/paths.h"
#include "pylink/client.h"
#include "pylink/interpreters.h"
#include "pylink/python_literal.h"
#include "runner/scanner.h"
#include "shell/settings.h"
#include "support/app_test.h"

#include <QMainWindow>

namespace tavrik::bench {
namespace {

using PythonSpeed = test::AppTest;

TEST_F(PythonSpeed, StatementsAndCalls)
{
    constexpr int runs = 501;
    start();
    for (const auto& [index, name] : {std::pair{0, "embedded"}, {1, "bridge"}}) {
        settings().padInterp.fill(index);
        // Besides checking the answer, this has the interpreter at work before the clock starts.
        ASSERT_EQ(python("6*7"), "42");
        report(fmt::format("Python, {}: a statement printed into Trace", name),
               milliseconds([] { runScript("print(6*7)\n"); }, runs), 1);
        report(fmt::format("Python, {}: a statement with a tr. call", name),
               milliseconds([] { runScript("x=tr.job(echo)\n"); }, runs), 1);
    }
}

// From the click on the busy bar's Stop to the end of the run, for a pure-Python loop on every interpreter.
TEST_F(PythonSpeed, StopEndsALoop)
{
    constexpr int runs = 5;
    start();
    for (int index = 0; index < std::ssize(interpreters()); ++index) {
        settings().padInterp.fill(index);
        if (python("print(6*7)") != "42")
            continue; // an installation without the packages the start-up needs
        std::vector<double> times;
        for (int run = 0; run < runs; ++run) {
            // The script creates this file just before it loops. The name differs for each
            // interpreter and run, as a file left by an earlier run would already be there.
            const std::string started = joinPath(dataRoot(), fmt::format("looping{}-{}", index, run));
            // Set up before the script is run, because the call of python below does not return
            // until the loop has ended.
            const test::BusyBarPresses user(window(), {test::BusyBarPresses::Press::Stop}, {started});
            python("open(" + pythonLiteral(started) + ", 'w').close()\nwhile True: pass");
            // Counted from the first press, which leaves out the time taken to reach the loop.
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - user.firstPress())
                    .count());
        }
        report(fmt::format("Stop of a loop, {}", interpreterName(index)), median(times), 200);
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
    // The nested format field, the apostrophe in the comment and the commas inside calls are all
    // places where a simple search for quotes or brackets would go wrong.
    while (ordinary.size() < size)
        ordinary += "rows = [f'{x!r:>{w}}' for x in data]  # it's\ntr.gen.load(frame, 'a b', f(c, d))\n";
    std::string nested;
    // Three characters a round open 1,333,334 f-strings, and none is closed.
    while (nested.size() < size)
        nested += "f'{";
    report("Statements cut from 4 MB of f-strings and tr. calls", milliseconds([&] { scan(ordinary); }, 5), 500);
    report("Statements cut from 4 MB of f-strings open in f-strings", milliseconds([&] { scan(nested); }, 3), 3000);
}

} // namespace
} // namespace tavrik::bench
