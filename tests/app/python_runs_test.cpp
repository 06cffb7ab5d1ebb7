#include "busy_bar_presses.h"
#include "documents/view/pad_window.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "pylink/channel.h"
#include "pylink/client.h"
#include "pylink/interpreters.h"
#include "pylink/python_link.h"
#include "pylink/python_literal.h"
#include "shell/flag_words.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "support/app_test.h"
#include "ui/dialogs.h"
#include "ui/tab_strip.h"
#include "ui/views.h"

#include <QContextMenuEvent>
#include <QListWidget>

#include <csignal>

namespace tavrik::test {
namespace {

using namespace testing;
using Press = BusyBarPresses::Press;

/// Each test runs on the embedded interpreter and on a bridge.
class PythonRuns : public AppTest, public WithParamInterface<int> {
protected:
    void SetUp() override
    {
        start();
        ASSERT_GT(interpreters().size(), 1U) << "a bridge was built";
        settings().padInterp.fill(GetParam());
        // A bridge is primed by its first statement and then imports the libraries in the background, as the
        // embedded interpreter did during start().
        evalText("__import__('pytavrik').await_preloads()");
        clearTrace();
    }

    bool onBridge() const { return GetParam() != embeddedInterpreter; }

    /// A file that the statement makes when it has begun what the test waits for.
    std::string gate(std::string_view name) const
    {
        return joinPath(dataRoot(), fmt::format("{}{}", name, GetParam()));
    }

    static std::string opening(const std::string& file) { return "open(" + pythonLiteral(file) + ", 'w').close()"; }

    static std::size_t count(std::string_view text, std::string_view part)
    {
        std::size_t found = 0;
        for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    }
};

INSTANTIATE_TEST_SUITE_P(Python, PythonRuns, Values(0, 1),
                         [](auto test) { return test.param ? "Bridge" : "Embedded"; });

TEST_P(PythonRuns, StopAndEscapeInterruptAStatementThatKeepsItsVariablesAndSheets)
{
    drop({writeDataFile("t.csv", "a,b\n1,2\n3,x\n")});
    pickTab("t");
    python("z = 1");
    for (const Press press : {Press::Stop, Press::Escape}) {
        const std::string started = gate(press == Press::Stop ? "stop" : "escape");
        clearTrace();
        const BusyBarPresses user(window(), {press}, {started});
        EXPECT_THAT(python(opening(started) + "\nwhile True: z += 1\nprint('not run')"),
                    AllOf(HasSubstr("KeyboardInterrupt"), Not(HasSubstr("not run"))));
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - user.firstPress()).count();
        RecordProperty(press == Press::Stop ? "stopSeconds" : "escapeSeconds", fmt::format("{:.3f}", seconds));
        EXPECT_EQ(traceErrors(), "KeyboardInterrupt\n");
        EXPECT_EQ(python("print(z > 1)"), "True");
        EXPECT_EQ(python("t.values.tolist()"), "[[1, '2'], [3, 'x']]");
    }
}

TEST_P(PythonRuns, EveryLineAThreadPrintsArrivesInOrder)
{
    python(
        "import threading, time\ndef tk():\n  for i in range(4):\n    print('tick', i, flush=True); time.sleep(0.3)\n"
        "threading.Thread(target=tk).start()");
    // The window is idle: the lines come as they are printed, though the Pad asks Python about names meanwhile.
    EXPECT_TRUE(waitUntil([] { return contains(trace(), "tick 3"); }));
    EXPECT_EQ(python("print('marker')"), "marker");
    EXPECT_THAT(trace(), MatchesRegex("\n*tick 0\ntick 1\ntick 2\ntick 3\n+marker\n*"));
}

TEST_P(PythonRuns, OutputShowsAsItIsPrintedAndOutlivesTheBridgeProcess)
{
    const std::string started = gate("sleeping");
    const std::string pid = python("print(os.getpid())");
    std::string shownWhileRunning;
    // The Stop button takes its click while the statement runs; what Trace shows then is what the window shows.
    QPushButton& stop = *window().findChild<QPushButton*>("stopPython");
    const auto look = [&] { shownWhileRunning = trace(); };
    QObject::connect(&stop, &QPushButton::pressed, look);
    {
        const BusyBarPresses user(window(), {Press::Stop}, {started});
        // The forwarding of output takes a moment, which the statement gives it before it lets the press come.
        python("import time; print('start'); time.sleep(0.5); " + opening(started) + "; time.sleep(30); print('end')");
    }
    QObject::disconnect(&stop, &QPushButton::pressed, nullptr, nullptr);
    EXPECT_THAT(shownWhileRunning, HasSubstr("start"));
    EXPECT_THAT(shownWhileRunning, Not(HasSubstr("end")));
    if (!onBridge())
        return;

    clearTrace();
    const std::string killed = gate("killed");
    std::jthread killer([&] {
        while (!fileExists(killed))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(std::stoi(pid), SIGKILL);
    });
    python("print('start'); time.sleep(0.5); " + opening(killed) + "; time.sleep(30)");
    EXPECT_THAT(trace(), StartsWith("\nstart\n"));
    EXPECT_EQ(count(traceErrors(), "has ended"), 1U);
}

TEST_P(PythonRuns, ALongStatementRunsOnAndIsNoFailureAndWhatIsTypedMeanwhileWaits)
{
    settings().sys3Flags.set(Sys3::NoCommandAssist);
    shell().showPane(Pane::Pad0);
    views().pads[0]->clear();
    const std::string started = gate("typing");
    {
        // Questions still give up in time; a statement is waited for.
        const ScopedValue impatient(pythonLink().limits.reply, std::chrono::milliseconds(300));
        const BusyBarPresses user(window(), {Press::Key}, {started}, views().pads[0]);
        EXPECT_EQ(python("import time; " + opening(started) + "; time.sleep(1.5); r25 = 42"), "");
    }
    EXPECT_EQ(python("print(r25)"), "42");
    EXPECT_EQ(traceErrors(), "");
    EXPECT_TRUE(waitUntil([] { return views().pads[0]->toPlainText() == "q"; }));
}

TEST_P(PythonRuns, RestartEndsACallThatStopCannotInterrupt)
{
    python("z = 1");
    const std::string started = gate("blocked");
    {
        const BusyBarPresses user(window(), {Press::Stop, Press::Restart}, {started});
        python(opening(started) + "\nimport ctypes; ctypes.PyDLL(None).sleep(4)");
    }
    if (onBridge()) {
        EXPECT_THAT(trace(), HasSubstr("The statement that the bridge to Python " + interpreters()[1].version + " (" +
                                       interpreters()[1].path + ") was running was stopped by Restart."));
        EXPECT_THAT(python("z"), HasSubstr("NameError"));
    } else {
        // Its thread can't be ended: the restart follows once the call returns.
        EXPECT_THAT(trace(), HasSubstr("was running was stopped by Restart."));
        EXPECT_THAT(traceErrors(), HasSubstr("Cannot restart the embedded Python"));
        EXPECT_TRUE(waitUntil([] { return evalText("1") == "1\n"; }));
        EXPECT_THAT(python("z"), HasSubstr("NameError"));
    }
}

// A Pad's interpreter is primed as the embedded one is, names the Pad in its tracebacks as Python names its prompt,
// and says that there is no input to read.
TEST_P(PythonRuns, APadsPythonIsReadyAndSaysWhatWentWrong)
{
    EXPECT_EQ(python("print(np.sum([1, 2]), type(pd.DataFrame()).__name__, plt.__name__, sm.__name__)"),
              "3 DataFrame matplotlib.pyplot statsmodels.api");
    // What is printed while a figure is drawn comes in its place.
    EXPECT_THAT(python("plt.plot([1, 2]); print('drawing'); plt.show(); print('drawn')"),
                MatchesRegex("(.|\n)*drawing\ndrawn(.|\n)*"));
    EXPECT_EQ(editor(Pane::Trace).toPlainText().count(QChar::ObjectReplacementCharacter), 1);
    shell().showPane(Pane::Pad0);
    clearTrace();
    type(*views().pads[0], "x = 1\nif x:\n1/0\n\n");
    EXPECT_THAT(traceErrors(), MatchesRegex("Traceback \\(most recent call last\\):\n  File \"Pad 0\", line 2, in "
                                            "<module>\n.*ZeroDivisionError: division by zero\n"));
    clearTrace();
    EXPECT_THAT(python("input('name? ')"), HasSubstr("EOFError: a Pad has no input to read"));
    EXPECT_THAT(python("import sys; sys.stdin.readline()"), HasSubstr("EOFError: a Pad has no input to read"));
}

// Typed line by line, a block keeps the indentation that was typed, and Enter on its last, blank line runs it.
TEST_P(PythonRuns, TypedIndentationDoesNotAddToThePads)
{
    settings().sys3Flags.set(Sys3::NoCommandAssist);
    shell().showPane(Pane::Pad3);
    views().pads[3]->clear();
    clearTrace();
    type(*views().pads[3], "for i in range(2):\n    if i:\n\tprint(i * 10)\n\n");
    EXPECT_EQ(views().pads[3]->toPlainText().toStdString(), "for i in range(2):\n    if i:\n        print(i * 10)\n");
    EXPECT_EQ(trim(trace()), "10");
    // An empty line ends a block as well.
    clearTrace();
    type(*views().pads[3], "if True:\n    print('in')\n");
    for (int blank = 0; blank < 4; ++blank)
        QTest::keyClick(views().pads[3], Qt::Key_Backspace);
    type(*views().pads[3], "\n");
    EXPECT_EQ(trim(trace()), "in");
    EXPECT_EQ(traceErrors(), "");
}

TEST_P(PythonRuns, AnSqlPadWithoutADatabaseSaysSoOnce)
{
    settings().sys3Flags.set(Sys3::NoCommandAssist);
    shell().showPane(Pane::Pad1);
    expectPopup({"SQL"});
    QContextMenuEvent menu(QContextMenuEvent::Mouse, {}, views().pads[1]->viewport()->mapToGlobal(QPoint()));
    QApplication::sendEvent(views().pads[1]->viewport(), &menu);
    ASSERT_EQ(views().padTabs->caption(1), onBridge() ? fmt::format("SQL {}", GetParam()) : "SQL");
    views().pads[1]->clear();
    clearTrace();
    type(*views().pads[1], "-- before connect\nselect 1\nselect 2\ncommit\n");
    EXPECT_EQ(traceErrors(), "No database is open, so the SQL statements are not run: a line that says connect opens "
                             "DataSpace/test.db.\n");
    type(*views().pads[1], "connect\nselect 41+1\n");
    EXPECT_THAT(trace(), HasSubstr("(42,)"));
}

TEST_P(PythonRuns, ADeadBridgeIsReportedOncePerStatementAndMarkedInPythonComponents)
{
    if (!onBridge())
        GTEST_SKIP() << "the embedded interpreter has no process of its own";
    const std::string pid = python("print(os.getpid())");
    ASSERT_EQ(kill(std::stoi(pid), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([] { return hasEnded(1); }));
    shell().showPane(Pane::Pad0);
    clearTrace();
    type(*views().pads[0], "print(1)\n");
    EXPECT_EQ(count(traceErrors(), "has ended"), 1U);
    EXPECT_THAT(traceErrors(),
                HasSubstr("The bridge to Python " + interpreters()[1].version + " (" + interpreters()[1].path +
                          ") has ended, so it runs nothing: Restart in Python "
                          "Components (the toolbar's Control and Communications button) starts it "
                          "again."));

    pressTool("Control and Communications");
    pressTool("Python Components");
    auto& interpreters = *dialogs().tool->findChild<QListWidget*>();
    EXPECT_THAT(interpreters.item(1)->text().toStdString(), EndsWith("(ended: Restart starts it again)"));
    pressButton(*dialogs().tool, "Restart");
    EXPECT_THAT(interpreters.item(1)->text().toStdString(), Not(HasSubstr("ended")));
    EXPECT_EQ(python("print(2)"), "2");
}

} // namespace
} // namespace tavrik::test
