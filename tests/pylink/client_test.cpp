/*
 * Drives the Python link the way the shell does and checks what comes back as a result, what goes
 * to Trace and which operations run. The same tests run for the embedded interpreter and for a
 * bridge, chosen by the test parameter, and branch only where a process of its own makes a
 * difference. Statements go in through `run`, `runScript` or the query functions, while the
 * fixture collects `trace`, `errors` and `operationLines`. The `whileBusy` callback plays the user
 * who watches the busy bar, and can answer with Stop or Restart while a statement is still
 * running.
 */
#include "link_test.h"
#include "platform/files.h"
#include "platform/text.h"
#include "pylink/python_link.h"
#include "pylink/python_literal.h"
#include "shell/settings.h"

#include <QTest>

#include <csignal>

namespace tavrik::test {
namespace {

using namespace testing;

/// Each test runs on the embedded interpreter and on a bridge.
class Client : public LinkTest, public WithParamInterface<int> {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        ASSERT_TRUE(wasStarted(GetParam()));
        settings().padInterp[0] = GetParam();
        // One answered question shows that the chosen interpreter works before the test's own
        // statements depend on it.
        ASSERT_EQ(evalText("1"), "1\n");
    }

    /// An operation line "gen:peek,NAME," notes the value that NAME has when the line runs.
    bool execVqzt(std::string_view line, const RunTarget& run) override
    {
        if (!line.starts_with("gen:peek,"))
            return HeadlessShell::execVqzt(line, run);
        // The outer script is still waiting for this operation, so both calls run nested inside
        // it. The prefix "gen:peek," has 9 characters, and the single one after it is the
        // variable's name.
        runScript("pass");
        return HeadlessShell::execVqzt(evalText(line.substr(9, 1)), run);
    }
};

INSTANTIATE_TEST_SUITE_P(Python, Client, Values(0, 1), [](auto test) { return test.param ? "Bridge" : "Embedded"; });

TEST_P(Client, RunsStatementsAsThePromptDoes)
{
    EXPECT_EQ(run("x=2\nif x>1:\n  print('größer')\nelse:\n  print('small')\nx*21"), "größer\n42\n");
    EXPECT_EQ(evalText("print(os.getcwd())"), homeFolder() + "\n");
    EXPECT_EQ(run("import warnings; warnings.warn('careful'); print('e', file=sys.stderr)"),
              "<string>:1: UserWarning: careful\ne\n");
    // With RunOutput::Report the result lands in `report`, and nothing is returned.
    EXPECT_EQ(run("x", RunOutput::Report), "");
    EXPECT_EQ(report, "2\n");
}

TEST_P(Client, AnErrorIsRedAndTheRestStillRuns)
{
    EXPECT_EQ(runScript("print('a'); 1/0\ntr.gen(x)\nprint('b')"), RunStatus::PythonError);
    EXPECT_THAT(errors, AllOf(StartsWith("Traceback (most recent call last):\n  File \"<string>\", line 1"),
                              EndsWith("ZeroDivisionError: division by zero\n")));
    EXPECT_EQ(trace, "a\n" + errors + "b\n");
    EXPECT_EQ(run("1"), "1\n");
    EXPECT_EQ(runScript("2"), RunStatus::Ok);
}

TEST_P(Client, SurvivesStatementsThatWouldEndOrBlockAPrompt)
{
    // The explicit length 3 keeps the null byte in "1\0+", which a plain literal would end at.
    const std::pair<std::string, std::string> cases[] = {
        {"exit()", "SystemExit"},
        {"input()", "EOFError"},
        {"sys.stdout.close()", "ValueError"},
        {"while True: print('x' * 9999)", "the statement has printed too much"},
        {"def f(:", "SyntaxError"},
        {std::string("1\0+", 3), "null bytes"},
        {"x='" + std::string(32664, 'x') + "'", "Oversize line"},
        {"tr.set()", "tavrik.error: Invalid argument"},
        {"getattr(tr, 'job')('x' * 40000)", "tavrik.error: The argument is too long"},
    };
    for (const auto& [statement, error] : cases) {
        run(statement);
        // The traceback the user sees must not mention the module that runs the statement.
        EXPECT_THAT(errors, AllOf(HasSubstr(error), Not(HasSubstr("pytavrik"))));
        EXPECT_EQ(run("6*7"), "42\n") << "after " << error;
    }
    // With the 4 characters of x='' around it, this makes a line of 32,667 that is accepted, while
    // the 32,668 of the case above are refused.
    EXPECT_EQ(run("x='" + std::string(32663, 'x') + "'"), "");
}

TEST_P(Client, QueriesKeepErrorsOutOfTheirResults)
{
    EXPECT_EQ(evalQuery("\n'#' * 2 # twice\n"), "'##'\n");
    EXPECT_EQ(evalQuery("__import__('warnings').warn('quiet') or 1"), "1\n");
    EXPECT_EQ(evalText("__import__('warnings').warn('still') or 2"), "2\n");
    EXPECT_EQ(evalText("print('lost'); missing"), "");
    EXPECT_EQ(evalQuery("missing"), "");
    EXPECT_EQ(trace, "");
    // Here a failure can be told from an empty result: an error gives no value and is kept in
    // `errors`, while a statement without a result gives an empty string.
    EXPECT_EQ(checkedQuery("missing"), std::nullopt);
    EXPECT_THAT(errors, HasSubstr("NameError"));
    EXPECT_EQ(checkedQuery("x = 1"), "");
}

TEST_P(Client, LongTextsAndOddCharactersTravelWhole)
{
    const std::string odd = "it's C:\\new \"ü\"\r\n\t%s";
    EXPECT_EQ(evalText("print(" + pythonLiteral(odd) + ")"), odd + "\n");
    // The call around the text adds 7 characters, so the statements are 4 and 3 bytes short of 1
    // MiB, exactly 1 MiB, and well past it. An error at a buffer's edge would show in the length.
    for (const std::size_t size : {0x100000 - 11, 0x100000 - 10, 0x100000 - 7, 0x280000})
        EXPECT_EQ(evalText("len('" + std::string(size, 'x') + "')"), std::to_string(size) + "\n");
    // The euro sign takes 3 bytes in UTF-8, so a million of them and the line break make
    // 3,000,001.
    EXPECT_EQ(evalText("print('€' * 1000000)").size(), 3000001u);
    EXPECT_EQ(run("print('y' * 0x280000)"), std::string(0x280000, 'y') + '\n');
    EXPECT_EQ(errors, "");
}

TEST_P(Client, QueuedOperationsRunInOrderBeforeTheScriptGoesOn)
{
    // The first peek has to see a as 1. If the operations waited until the script's end, both
    // would read 2.
    EXPECT_EQ(run("a=1\ntr.set(flag, on, 255)\ntr.gen.peek(a); tr.gen(last)\na=2\ntr.gen.peek(a)\nprint('done')"),
              "done\n");
    EXPECT_THAT(operationLines, ElementsAre("setup:on", "set(flag,ff)\n", "1\n", "gen:last,,", "2\n"));

    operationLines.clear();
    // The operation was queued before the division failed, and the error doesn't discard it.
    run("tr.gen(early); 1/0");
    EXPECT_THAT(operationLines, ElementsAre("gen:early,,"));
}

TEST_P(Client, CallsThatAnswerAreServedAtOnce)
{
    EXPECT_EQ(run("tr.run.get(AA3)\ntr.ask(tryes), tr.ask(), tr.job(100 %d), tr.job()"),
              "'ran'\n(1, 0, '100 %d', 'tr_none')\n");
    EXPECT_THAT(operationLines, ElementsAre("run(get,AA3,)\n"));
    // Each argument is computed as Python would, prefix included, and not passed on as the text
    // between the brackets.
    EXPECT_EQ(run("tr.job(f'{1+1}'), tr.job(r'a\\b'), tr.job(u'x'), tr.job(b'y'.decode())"),
              "('2', 'a\\\\b', 'x', 'y')\n");
    EXPECT_EQ(evalText("[__import__('pytavrik').is_expression(t) for t in ('x + 1', 'import os; 1', 'x = 1')]"),
              "[True, False, False]\n");
    EXPECT_EQ(run("tr.bitmap(b'BM\\0\\xff')"), "'!SENT BACK\\n'\n");
    // The explicit length keeps the bytes after the null. The exchange also empties the ring, so
    // this bitmap doesn't stay behind in it.
    EXPECT_THAT(std::exchange(link.bitmapRing, {}), ElementsAre(std::string("BM\0\xff", 4)));
}

TEST_P(Client, AThreadOfTheUsersIsServedBetweenRuns)
{
    // The timer fires 20 ms later, normally after `run` has returned, so its call must be served
    // from the event loop that qWaitFor keeps turning.
    run("import threading\nthreading.Timer(0.02, tr.run, ['tick']).start()");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !operationLines.empty(); }, 30000));
}

// Whatever prints, on whatever thread and by whatever means, reaches Trace in the order written: as it is printed
// while a statement runs, and soon while nothing does; a question asked meanwhile keeps none of it.
TEST_P(Client, EveryLineThatIsPrintedArrives)
{
    // Several routes bypass sys.stdout and write to the descriptors directly, from C code or a
    // child process. Assigning the results to a name keeps them from being echoed among the
    // output.
    const std::pair<std::string_view, std::string_view> routes[] = {
        {"print('out'); print('err', file=sys.stderr)", "out\nerr\n"},
        {"import logging; logging.getLogger('t').warning('logged')", "logged\n"},
        {"n = os.write(1, b'fd1\\n') + os.write(2, b'fd2\\n')", "fd1\nfd2\n"},
        {"import subprocess; r = subprocess.run(['echo', 'child'])", "child\n"},
        {"import ctypes; libc = ctypes.CDLL(None); n = libc.printf(b'c %d\\n', 7) + libc.fflush(None)", "c 7\n"},
    };
    for (const auto& [statement, printed] : routes)
        EXPECT_EQ(run(statement), printed);

    run("import threading, time\ndef tk():\n  for i in range(4):\n    print('tick', i, flush=True); time.sleep(0.05)\n"
        "threading.Thread(target=tk).start()");
    // Questions are asked again and again while the thread prints; each must return just its own
    // "42\n" and leave the ticks to Trace.
    EXPECT_TRUE(QTest::qWaitFor([&] { return evalText("6*7") == "42\n" && contains(trace, "tick 3"); }, 30000));
    EXPECT_EQ(std::exchange(trace, ""), "tick 0\ntick 1\ntick 2\ntick 3\n");

    // What a statement printed before it was stopped, or before its process died, is there.
    whileBusy = [&](const BusyNotice&) { return contains(trace, "start") ? BusyAnswer::Stop : BusyAnswer::None; };
    // Stop is answered only once "start" is in `trace`, so the test gets there early only if
    // output arrives while the statement is still running.
    EXPECT_EQ(runScript("print('start'); time.sleep(30); print('end')"), RunStatus::PythonError);
    EXPECT_THAT(std::exchange(trace, ""), AllOf(StartsWith("start\n"), EndsWith("KeyboardInterrupt\n")));
    // The embedded interpreter shares the test's process, so killing it would end the tests.
    if (GetParam() != embeddedInterpreter) {
        const std::string pid(trim(evalText("os.getpid()")));
        whileBusy = [&](const BusyNotice&) {
            if (contains(trace, "start"))
                kill(std::stoi(pid), SIGKILL);
            return BusyAnswer::None;
        };
        EXPECT_EQ(runScript("print('start'); time.sleep(30)"), RunStatus::NoAnswer);
        EXPECT_THAT(trace, AllOf(StartsWith("start\n"), HasSubstr("has ended")));
        // The bridge was killed above, so it is started again for whatever uses it next.
        EXPECT_TRUE(restartInterpreter(GetParam()));
    }
    whileBusy = {};
}

TEST_P(Client, ALateReplyGoesToTraceAndAnswersNothingElse)
{
    // The parameter is part of the name, so the file made for one interpreter doesn't open the
    // gate for the other.
    const std::string gate = homeFolder() + "/gate" + std::to_string(GetParam());
    run("import time\ndef wait():\n  while not os.path.exists(" + pythonLiteral(gate) + "): time.sleep(0.002)");
    {
        const auto limits = impatience();
        // `wait` and `print` both return None, so each `or` goes on to the next part. Nothing
        // after `wait` happens until the gate file exists, long after the question was given up.
        EXPECT_EQ(checkedQuery("wait() or print('late') or tr.gen('later')"), std::nullopt);
    }
    EXPECT_THAT(errors, AllOf(HasSubstr("has not answered in time and is still busy"),
                              HasSubstr("Restart in Python Components (the toolbar's Control and Communications "
                                        "button) stops it.")));
    EXPECT_EQ(evalText("1"), "");
    EXPECT_THAT(errors, EndsWith("is still busy with an earlier statement or question and runs nothing else until "
                                 "that ends; Restart in Python Components (the toolbar's Control and Communications "
                                 "button) stops it.\n"));

    // Creating the file lets the abandoned question run on to its print and its operation.
    ASSERT_FALSE(writeFileAtomic(gate, ""));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !operationLines.empty(); }, 30000));
    EXPECT_THAT(trace, EndsWith("late\n"));
    // The late reply must not be taken for the answer to this new question.
    EXPECT_EQ(evalText("2"), "2\n");
}

// A statement runs as long as it takes; the busy bar's Stop interrupts it, and Restart ends what Stop can't.
TEST_P(Client, StopInterruptsAStatementAndKeepsTheNames)
{
    const auto limits = quickStop();
    run("z=1");
    // A notice with an empty text gets no answer; Stop is pressed at the first one that says
    // something.
    whileBusy = [](const BusyNotice& notice) { return notice.text.empty() ? BusyAnswer::None : BusyAnswer::Stop; };
    // A busy loop, a blocking call and a loop that changes a name are interrupted alike. The last
    // one leaves z above 1, which shows below that the interpreter kept its names.
    for (const char* statement : {"while True: pass", "import time; time.sleep(3000)", "while True: z += 1"}) {
        EXPECT_EQ(runScript(std::string(statement) + "\nprint('not run')"), RunStatus::PythonError);
        EXPECT_THAT(errors, EndsWith("KeyboardInterrupt\n")) << statement;
        EXPECT_THAT(trace, Not(HasSubstr("not run")));
    }
    whileBusy = {};
    EXPECT_THAT(run("print(z > 1)"), "True\n");
}

TEST_P(Client, RestartEndsACallThatStopCannotInterrupt)
{
    const auto limits = quickStop();
    run("z=1");
    BusyNotice last;
    // Stop is tried first, and Restart only when a notice offers it. After that `last` keeps the
    // offering notice, so the later ones get no answer and its text can be checked.
    whileBusy = [&last](const BusyNotice& notice) {
        if (last.offersRestart)
            return BusyAnswer::None; // the restart is under way
        last = notice;
        return notice.offersRestart ? BusyAnswer::Restart : notice.text.empty() ? BusyAnswer::None : BusyAnswer::Stop;
    };
    // A function called through PyDLL keeps the interpreter lock, so no Python code, and no
    // KeyboardInterrupt, can run until the 3 seconds are over.
    EXPECT_EQ(runScript("import ctypes; ctypes.PyDLL(None).sleep(3)"), RunStatus::NoAnswer);
    // The callback refers to the local `last`, so it is removed before the test returns.
    whileBusy = {};
    EXPECT_THAT(last.text, HasSubstr(GetParam() == embeddedInterpreter
                                         ? "is in a call that cannot be interrupted, and goes on until the call returns"
                                         : "is in a call that cannot be interrupted. Restart ends it"));
    if (GetParam() == embeddedInterpreter) {
        // Its thread can't be ended: the restart follows once the call has returned.
        EXPECT_THAT(errors, HasSubstr("Cannot restart the embedded Python"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return evalText("1") == "1\n"; }, 30000));
    } else {
        EXPECT_THAT(trace, HasSubstr("The statement that the bridge to Python"));
        EXPECT_THAT(trace, HasSubstr("was running was stopped by Restart."));
        // The restarted bridge is a new process, and z went with the old one.
        EXPECT_THAT(run("z"), HasSubstr("NameError"));
    }
    EXPECT_EQ(run("tr.job(back)"), "'back'\n");
}

TEST_P(Client, TheHistoryHoldsWhatWasEchoed)
{
    // The history holds the lines without the blank one and with plain line breaks in place of
    // \r\n.
    runScriptFile(GetParam(), writeHomeFile("script.py", "if 1:\r\n\r\n  a=1\r\n"));
    runScript("hidden=1", {.echo = Echo::Off});
    const std::vector<std::string> lines = fetchHistory(GetParam());
    ASSERT_GE(lines.size(), 2u);
    // Only the last two entries are compared, as earlier runs may have left others. Had the
    // statement with Echo::Off been noted, it would be among them.
    EXPECT_THAT(std::vector(lines.end() - 2, lines.end()), ElementsAre("if 1:\n", "  a=1\n"));
}

TEST(PythonLiteral, KnowsAnIdentifier)
{
    for (const char* name : {"df", "_1", "größe"})
        EXPECT_TRUE(isPythonIdentifier(name)) << name;
    // "a')" would end a quoted string early if it were pasted into one, and "class" has the right
    // form but is a keyword.
    for (const char* name : {"", "1a", "a.b", "a')", "class"})
        EXPECT_FALSE(isPythonIdentifier(name)) << name;
}

} // namespace
} // namespace tavrik::test
