#include "bench.h"
#include "platform/paths.h"
#include "pylink/interpreters.h"
#include "shell/qt_text.h"
#include "support/app_test.h"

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

    const InterpreterRec& embedded = interpTable.at(embeddedInterpreter);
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

} // namespace tavrik::bench
