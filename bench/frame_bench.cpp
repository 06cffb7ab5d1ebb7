#include "bench.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "pylink/installations.h"
#include "pylink/interpreters.h"
#include "shell/qt_text.h"
#include "support/app_test.h"
#include "support/environment.h"
#include "support/headless_shell.h"

#include <QEventLoop>
#include <QProcess>

#include <ctime>

namespace tavrik::bench {

using FrameBench = test::AppTest;

TEST_F(FrameBench, StartUpAndIdle)
{
    const double ours = milliseconds([this] {
        start();
        EXPECT_EQ(python("print(len([np.array, pd.DataFrame, plt.plot]))"), "3");
    });

    const InterpreterRec& embedded = interpreters().at(embeddedInterpreter);
    const QString program = toQString(joinPath(embedded.path, "bin/python" + embedded.version));
    const double plain = milliseconds(
        [&] {
            EXPECT_EQ(QProcess::execute(program, {"-c", "import numpy, pandas, matplotlib.pyplot"}), 0);
        },
        3);
    report("launch to the first answer, with numpy, pandas and pyplot", ours, 2 * plain, plain);

    // The figure includes the harness, which looks for dialogs 200 times a second.
    constexpr int idleSeconds = 3;
    QEventLoop idle;
    QTimer::singleShot(std::chrono::seconds(idleSeconds), &idle, &QEventLoop::quit);
    const std::clock_t before = std::clock();
    idle.exec();
    const double busySeconds = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
    report("processor use while idle", 100 * busySeconds / idleSeconds, 2, {}, "%");
}

// The program as a user starts it the first time: from the launch with a fresh home to the answer of a first statement
// typed into Pad 0, beside a bare Python that imports the same libraries. A script drives both on a virtual screen.
TEST(FirstAnswer, WithNumpyPandasAndPyplot)
{
    constexpr int runs = 5;
    constexpr double mostTimesTheImports = 1.2;
    // The installations are looked for in the folders of a run, which a shell holds.
    const InterpreterRec embedded = [] {
        const test::HeadlessShell shell;
        return findInterpreters().front();
    }();
    QProcess script;
    script.start(toQString(test::sourcePath("bench/first_answer.sh")),
                 {toQString(joinPath(test::stageFolder(), "vqzt")),
                  toQString(joinPath(embedded.path, "bin/python" + embedded.version)), QString::number(runs)});
    ASSERT_TRUE(script.waitForFinished(-1));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    const std::string figures = script.readAllStandardOutput().toStdString();
    for (const std::string_view line : splitLines(figures)) {
        const std::vector<std::string_view> fields = split(line, ' ');
        ASSERT_GE(fields.size(), 3u) << line;
        const double ours = std::stod(std::string(fields[0]));
        const double reference = std::stod(std::string(fields[1]));
        report(fmt::format("first answer in a new home, {}", line.substr(fields[0].size() + fields[1].size() + 2)),
               ours, mostTimesTheImports * reference, reference);
    }
}

} // namespace tavrik::bench
