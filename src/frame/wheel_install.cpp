/*
 * Runs pip on a wheel as a child process and returns once that process has started or failed to
 * start. After a start, the process object carries the job: its finished signal brings pip's
 * output and the verdict.
 */
#include "frame/wheel_install.h"

#include "elements/messages.h"
#include "frame/frame.h"
#include "platform/paths.h"
#include "pylink/interpreters.h"
#include "shell/qt_text.h"

#include <QProcess>

namespace tavrik {

namespace {

constexpr std::string_view notInstalled = "!Could not execute install.\n";

void reportInstall(QProcess& pip, const std::string& path)
{
    const bool installed = pip.exitStatus() == QProcess::NormalExit && pip.exitCode() == 0;
    printAs(installed ? MsgClass::Plain : MsgClass::Error, pip.readAll().toStdString());
    if (installed)
        printOutf(";Installed %s\n", fileNameOf(path));
    else
        printOut(notInstalled);
    // Deferred, because this runs inside a signal that the same object is still sending.
    pip.deleteLater();
}

} // namespace

void installWheel(const std::string& path)
{
    if (interpreters().empty()) {
        printOut(notInstalled);
        return;
    }
    const InterpreterRec& python = interpreters().at(currentInterpreter());

    auto* pip = new QProcess(&mainFrame());
    pip->setProcessChannelMode(QProcess::MergedChannels);
    // A question from pip meets end of file here instead of waiting for an answer nobody can give.
    pip->setStandardInputFile(QProcess::nullDevice());
    // "-m" puts the working folder on Python's module path, so it has to be one that no package can write to.
    pip->setWorkingDirectory("/");
    QObject::connect(pip, &QProcess::finished, pip, [pip, path] { reportInstall(*pip, path); });

    // The wheel's path is made absolute because the child would resolve a relative one against
    // "/".
    pip->start(toQString(joinPath(python.path, "bin/python" + python.version)),
               {"-m", "pip", "install", toQString(absolutePath(path))});
    if (pip->waitForStarted()) {
        printOutf(";Installing %s\n", fileNameOf(path));
    } else {
        printOut(notInstalled);
        delete pip;
    }
}

} // namespace tavrik
