/*
 * Checks what belongs to the installed interpreters and their processes: that each bridge runs its
 * own Python, that a dead one is reported and can be restarted, and that none outlives the link.
 * The interpreter is chosen through `settings().padInterp[0]`, which `run` and `evalText` then
 * follow. Further tests cover packages that are imported late, figures sent as bitmaps, and the
 * raw messages of the request pipe, which the test sends and serves itself.
 */
#include "link_test.h"
#include "module/wire_format.h"
#include "platform/child_process.h"
#include "platform/local_socket.h"
#include "platform/paths.h"
#include "pylink/python_link.h"
#include "pylink/request_pipe.h"
#include "shell/settings.h"

#include <csignal>
#include <filesystem>

namespace tavrik::test {
namespace {

using namespace testing;
using Interpreters = LinkTest;

TEST_F(Interpreters, EveryBridgeRunsItsOwnInstallationAndEndsWithTheLink)
{
    ASSERT_GE(interpreters().size(), 2u);
    std::vector<int> processes;
    // The setting itself is the loop variable, so that everything inside runs on that bridge.
    // Counting starts at 1 because entry 0 is the embedded interpreter.
    for (settings().padInterp[0] = 1; settings().padInterp[0] < std::ssize(interpreters()); ++settings().padInterp[0]) {
        const InterpreterRec& record = interpreters()[settings().padInterp[0]];
        SCOPED_TRACE(record.path);
        EXPECT_EQ(
            run("print('%d.%d' % sys.version_info[:2])\nprint(os.path.realpath(sys.prefix))\nprint(tr.job(grün))"),
            record.version + "\n" + record.path + "\ngrün\n");
        EXPECT_THAT(run("1/0"), HasSubstr("ZeroDivisionError"));
        EXPECT_THAT(run("import warnings; warnings.warn('w')"), HasSubstr("UserWarning: w\n"));
        // This relies on the import in the line before, and shows that a warning doesn't mix with
        // the result of a question.
        EXPECT_EQ(evalText("warnings.warn('q') or 5"), "5\n");
        runPrimeScripts();
        EXPECT_EQ(run("tr_gain, StringIO().read() == ''"), "(1.0, True)\n");
        EXPECT_THAT(evalText("tr_support.print_globals()"), HasSubstr("tr_gain\tfloat\t1.0\n"));
        processes.push_back(std::stoi(evalText("os.getpid()")));
    }
    stopPythonLink();
    // Signal 0 delivers nothing and only asks whether the process exists, so a failure means that
    // the bridge is gone.
    for (const int process : processes)
        EXPECT_NE(kill(process, 0), 0);
    EXPECT_TRUE(std::filesystem::is_empty(privateFolder()));
}

TEST_F(Interpreters, ADeadBridgeFailsAtOnceUntilItIsRestarted)
{
    settings().padInterp[0] = 1;
    // With an hour's patience, a dead bridge that was noticed only by the time limit would hang
    // the test.
    const ScopedValue patience(pythonLink().limits.reply, std::chrono::hours(1));
    EXPECT_EQ(run("os._exit(1)"), "The bridge to Python " + interpreters()[1].version + " (" + interpreters()[1].path +
                                      ") has ended, so it runs nothing: Restart in Python Components (the toolbar's "
                                      "Control and Communications button) starts it again.\n");
    EXPECT_EQ(runScript("1"), RunStatus::NoAnswer);
    EXPECT_TRUE(restartInterpreter(1, BridgeConsole::Shown));
    EXPECT_THAT(run("del tr\ntr"), HasSubstr("Try 'import tavrik as tr'"));
}

TEST_F(Interpreters, TheShortNamesBecomeThePackagesOnFirstUse)
{
    // A statement waits for the imports begun at the start, so numpy and pandas are in place by the first one.
    EXPECT_EQ(run("type(np), np is sys.modules['numpy'], pd is sys.modules['pandas']"),
              "(<class 'module'>, True, True)\n");
    EXPECT_EQ(run("print(np.dot([1,2],[3,4]))\nnp is sys.modules['numpy']"), "11\nTrue\n");
    // A package not yet imported stands in until its first use.
    EXPECT_EQ(run("import pytavrik\ncs = pytavrik.lazy_module('colorsys')\n'colorsys' in sys.modules, type(cs), cs"),
              "(False, <class 'module'>, <module 'colorsys'>)\n");
    // Reading an attribute does the import, and afterwards the name `cs` refers to the real
    // module.
    EXPECT_EQ(run("print(cs.rgb_to_hsv(1, 0, 0))\ncs is sys.modules['colorsys']"), "(0.0, 1.0, 1)\nTrue\n");
}

TEST_F(Interpreters, AFigureArrivesAsABitmapOf256Colours)
{
    EXPECT_THAT(run("plt.plot([1,2,3])\nplt.show()\ntr_gain=0.5\nplt.show()"), StartsWith("[<matplotlib.lines.Line2D"));
    EXPECT_EQ(errors, "");
    EXPECT_THAT(operationLines, ElementsAre("bitmap(xxxx)\n", "bitmap(xxxx)\n"));
    // A colour is one byte per pixel, so 640 x 480 gives 307,200 bytes after these 1,078. With a
    // gain of 0.5 both sides are halved, and the second figure has at most 320 x 240.
    constexpr std::size_t headerAndPalette = 54 + 256 * 4;
    EXPECT_THAT(std::exchange(link.bitmapRing, {}),
                ElementsAre(SizeIs(headerAndPalette + 640 * 480), SizeIs(Le(headerAndPalette + 320 * 240))));
}

TEST_F(Interpreters, ThePipeAnswersEveryMessage)
{
    // Numbers go in as hexadecimal and come back as decimal: 1f returns as 31, and 7fffffff as
    // 2147483647. A message with fields missing still gets a reply, of zeros.
    const std::pair<const char*, const char*> cases[] = {
        {"vis 1 2 1f hello", "rtn 55 2 31 hello"},
        {"x", "rtn 0 0 0 "},
        {"bitmap 0 0 7fffffff xxxx", "rtn 0 0 2147483647 !SENT BACK\n"},
    };
    for (const auto& [request, reply] : cases) {
        auto connection = LocalConnection::connect(std::getenv(pipeVariable)).value();
        // The message waits in the socket until it is served, so a single thread can play both
        // sides as long as it sends, serves and receives in this order.
        connection.send(request);
        servePipeRequests({});
        EXPECT_EQ(connection.receive(), reply);
    }
    EXPECT_THAT(errors, HasSubstr("missing: x\n"));
    EXPECT_THAT(link.lineQueue, IsEmpty());
}

} // namespace
} // namespace tavrik::test
