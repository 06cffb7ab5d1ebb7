#include "frame/workbench.h"

#include "frame/data_root.h"
#include "frame/frame.h"
#include "frame/init_app.h"
#include "frame/root_claim.h"
#include "frame/startup.h"
#include "platform/paths.h"
#include "platform/stop_requests.h"
#include "platform/system_info.h"
#include "pylink/interpreters.h"
#include "shell/folders.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QThreadPool>
#include <QTimer>

#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace tavrik {
namespace {

/// Qt ends the process with exit() when its display goes away. exit() runs the clean-ups of the libraries while
/// Python's threads go on using them (OpenSSL frees the locks that an import then takes), and the process could die of
/// it halfway, with the user's work not yet kept: so the work is kept first, and the process ends at once.
void endAtOnceWhenTheDisplayGoes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // What Qt's own handler does with a message.
    if (const QString line = qFormatLogMessage(type, context, message); !line.isNull())
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    if (message.startsWith("The X11 connection broke") && QThread::currentThread() == qApp->thread()) {
        keepWorkOfALostDisplay();
        std::fflush(nullptr);
        _exit(EXIT_FAILURE);
    }
}

} // namespace

Workbench::Workbench(std::vector<std::string> arguments)
{
    QApplication::setApplicationName("Tavrik");
    limitFreeMemoryKept();
    // Qt's painter hands a large fill to the global thread pool and waits for it. A pool that has to start a thread
    // once the address space is all but used up, as a load that finds no memory leaves it, never runs the fill, and
    // the window waits for ever; one thread, started now and kept, does every fill.
    QThreadPool& pool = *QThreadPool::globalInstance();
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);
    pool.start([] {});
    // The start-up changes the current folder.
    const std::string package = arguments.size() > 1 ? absolutePath(arguments[1]) : "";

    resetSharedState();
    // From here on a request to end is kept until the event loop can take it: Python's imports, which begin at once,
    // take the better part of a second, and a request then would otherwise end the process without a word.
    const int stopRequests = catchStopRequests();
    // Python starts on a thread of its own while the window is built and comes up, and is ready when the start-up
    // primes it; the folders it reads are the frame's settings.
    frame_ = std::make_unique<Frame>([] {
        folders().szInstallDir = executableFolder();
        beginPythonLink();
    });
    qInstallMessageHandler(endAtOnceWhenTheDisplayGoes);
    std::atexit(keepWorkOfALostDisplay);
    rootClaim_ = std::make_unique<RootClaim>();
    QTimer::singleShot(0, frame_.get(), [this, package] {
        if (const auto failure = prepareFolders()) {
            showMessage("Tavrik", *failure);
            QApplication::exit(1);
            return;
        }
        if (rootClaim_->claim([this] { comeForward(); }) == RootClaim::Outcome::Ended) {
            QApplication::exit(0);
            return;
        }
        runStartup(package);
        started_ = true;
        frame_->setSavesOnExit(true);
        if (stopPending_)
            closeOnStopRequest();
    });
    closeOnStopRequests(stopRequests);
}

/// A request to end, from the system or from a user with `kill`, closes the frame as its close button does, so
/// that unsaved work is asked about rather than lost.
void Workbench::closeOnStopRequests(int requests)
{
    if (requests < 0)
        return;
    auto* notifier = new QSocketNotifier(requests, QSocketNotifier::Read, frame_.get());
    QObject::connect(notifier, &QSocketNotifier::activated, frame_.get(), [this] {
        if (!takeStopRequests())
            return;
        // The start-up runs the event loop while it loads; a close then would hide a window that it goes on to show,
        // and the request would be lost. It is taken once the start-up is done.
        if (!started_)
            stopPending_ = true;
        else
            closeOnStopRequest();
    });
}

void Workbench::closeOnStopRequest()
{
    stopPending_ = false;
    if (closing_)
        return;
    closing_ = true;
    frame_->close();
    closing_ = false;
}

/// At the request of another workbench started on the same data root.
void Workbench::comeForward()
{
    frame_->setWindowState(frame_->windowState() & ~Qt::WindowMinimized);
    frame_->show();
    frame_->raise();
    frame_->activateWindow();
}

Workbench::~Workbench()
{
    // Once the frame has closed, nothing is left to ask about, and a stop request must end a shutdown that hangs.
    releaseStopRequests();
    qInstallMessageHandler(nullptr);
    stopPythonLink();
}

QMainWindow& Workbench::window()
{
    return *frame_;
}

bool Workbench::started() const
{
    return started_;
}

} // namespace tavrik
