#include "pylink/interpreters.h"

#include "elements/base64.h"
#include "elements/bundle.h"
#include "elements/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "pylink/installations.h"
#include "pylink/link.h"
#include "pylink/priming.h"
#include "pylink/python_link.h"
#include "pylink/request_pipe.h"
#include "runner/builds.h"
#include "runner/map_server.h"
#include "shell/folders.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"

#include <QTime>

#include <clocale>
#include <cstdlib>
#include <thread>

namespace tavrik {
namespace {

constexpr std::chrono::milliseconds timeToInterrupt{2000};
constexpr std::chrono::milliseconds timeToQuit{100};
constexpr std::chrono::milliseconds timeToHalt{200};

/// Python starts once in a process, and the thread that runs it goes on until the process ends, whatever link
/// started it: the server belongs to the process, is set once and is never deleted.
MapServer* embeddedServer = nullptr;

bool isInterpreter(int index)
{
    return index >= 0 && index < std::ssize(pythonLink().interpreters);
}

std::string captureScript(int type)
{
    return fmt::sprintf("import sys\nfrom %s import StringIO\nold_stdout = sys.stdout\n"
                        "sys.stdout = tr_buf = StringIO()\nvalue = tr_buf.getvalue()\ntr_buf.close()\n"
                        "sys.stdout = tr_buf = StringIO()\nvqzt_value='redirected'\n",
                        type == 2 ? "cStringIO" : "io");
}

MapNames makeNames(int index)
{
    constexpr std::size_t digestLength = 19;
    const QTime now = QTime::currentTime();
    const auto name = [&](int object) {
        const std::string moment = fmt::sprintf("%02d:%02d.%03d+%d", now.minute(), now.second(), now.msec(), object);
        std::string text = replaceAll(sha1B64(moment).substr(0, digestLength), "/", "_");
        text.at(0) = static_cast<char>('g' + object);
        text.at(1) = static_cast<char>('a' + index);
        return fmt::format("{}-{}", text, currentProcessId());
    };
    return {name(0), joinPath(privateFolder(), name(1)), joinPath(privateFolder(), name(2))};
}

void reportStoppedByRestart(int index)
{
    const auto& channel = pythonLink().channels[index];
    if (channel && channel->isBusy())
        printOutf("?The statement that %s was running was stopped by Restart.\n", interpreterName(index));
}

bool reportNoMap()
{
    printOut("!Command Map is Not Available\n");
    return false;
}

/// The libraries that priming imports in the background (the init scripts of PrimePy). A first statement that uses
/// them waits for their imports, so the embedded interpreter begins them as soon as it runs, while the window is
/// built; none of them changes the environment that starting a bridge reads.
constexpr char earlyImports[] =
    "for name in ('numpy', 'pandas', 'matplotlib.pyplot'): __import__('pytavrik').preload(name)\n";

/// The thread starts Python at once, which the priming then finds ready.
bool startEmbeddedServer(bool reportsFailure = true)
{
    if (embeddedServer)
        return true;
    const MapNames names = makeNames(embeddedInterpreter);
    auto clientMap = CommandMap::create(names);
    auto serverMap = CommandMap::open(names);
    if (!clientMap || !serverMap)
        return reportsFailure && reportNoMap();

    PythonLink& link = pythonLink();
    const InterpreterRec& record = link.interpreters[embeddedInterpreter];
    const std::string moduleFolder = joinPath(joinPath(folders().szInstallDir, packageFolder), record.module);
    embeddedServer = new MapServer(std::move(*serverMap), {captureScript(record.type), moduleFolder});
    link.channels[embeddedInterpreter] = std::make_shared<Channel>(std::move(*clientMap), std::nullopt,
                                                                   interpreterName(embeddedInterpreter), link.limits);
    std::thread([server = embeddedServer, home = record.path] {
        server->startPython(home);
        server->runBeforeRequests(earlyImports);
        for (;;)
            server->serve();
    }).detach();
    return true;
}

/// Makes the bridge load this installation's Python library, not that of the one it was built against.
ChildProcess::Variables bridgeEnvironment(const InterpreterRec& record)
{
    constexpr char variable[] = "LD_LIBRARY_PATH";
    const std::string folder = libraryFolder(record);
    if (folder.empty())
        return {};
    const char* inherited = std::getenv(variable);
    return {{variable, inherited && *inherited ? folder + ":" + inherited : folder}};
}

bool startBridge(int index)
{
    reportStoppedByRestart(index);
    PythonLink& link = pythonLink();
    link.channels[index].reset();
    const MapNames names = makeNames(index);
    auto map = CommandMap::create(names);
    if (!map)
        return reportNoMap();

    const InterpreterRec& record = link.interpreters[index];
    const std::string program = joinPath(joinPath(folders().szInstallDir, bridgeFolder), record.bridge);
    auto process = ChildProcess::start({program, names.mapping, names.requestEvent, names.replyEvent,
                                        packText(captureScript(record.type)), record.bridge},
                                       bridgeEnvironment(record));
    if (!process) {
        printOutf("!Unable to start %s.\n", program);
        return false;
    }
    link.channels[index] =
        std::make_shared<Channel>(std::move(*map), std::move(process), interpreterName(index), link.limits);
    return true;
}

/// The thread can't be killed, so the running statement is interrupted, and priming empties the namespace. If the
/// statement doesn't stop in time, priming follows when it has.
bool restartEmbedded()
{
    if (!startEmbeddedServer())
        return false;
    PythonLink& link = pythonLink();
    Channel& channel = *link.channels[embeddedInterpreter];
    reportStoppedByRestart(embeddedInterpreter);
    embeddedServer->interrupt();
    channel.awaitOverdue(timeToInterrupt);
    channel.primed = false;
    link.lineQueue.clear();
    link.bitmapRing.clear();
    if (channel.isReady())
        return true;
    printOutf("!Cannot restart %s yet: its statement is in a call that cannot be interrupted, and it starts afresh "
              "once that call returns. A bridge chosen in Python Components can be restarted at once.\n",
              interpreterName(embeddedInterpreter));
    return false;
}

void fillInterpreterTable()
{
    std::vector<InterpreterRec>& found = pythonLink().interpreters;
    found = findInterpreters();
    Settings& saved = settings();
    saved.interpList.clear();
    for (const InterpreterRec& record : found)
        saved.interpList += fmt::sprintf("%d;%s;%s;%s;", record.type, record.path, record.bridge, record.module);
    saved.padInterp.fill(embeddedInterpreter);
}

/// An installation may bring support files as packed bundles, which are unpacked once.
std::vector<std::string> supportBundles()
{
    constexpr std::uint64_t emptyBundleSize = 100;
    const std::string folder = joinPath(folders().szInstallDir, "Temp");
    const std::vector<std::string> names = listFiles(folder, ".c");
    const auto first =
        std::ranges::find_if(names, [](const std::string& name) { return equalsNoCase(name, "dat0.c"); });
    if (first == names.end() || fileSize(joinPath(folder, *first)) <= emptyBundleSize)
        return {};
    std::vector<std::string> bundles;
    for (const std::string& name : names)
        if (startsWithNoCase(name, "Dat"))
            bundles.push_back(joinPath(folder, name));
    return bundles;
}

void unpackSupportFiles()
{
    for (const std::string& path : supportBundles()) {
        const auto showNotice = [](const std::string& text) { shell().showNotice(text); };
        if (unpackFiles(path, folders().szInstallDir, showNotice))
            removeFile(path);
    }
}

} // namespace

const std::vector<InterpreterRec>& interpreters()
{
    return pythonLink().interpreters;
}

int currentInterpreter()
{
    const int index = settings().padInterp.at(shell().frameState().activeEditor);
    return isInterpreter(index) ? index : embeddedInterpreter;
}

std::string interpreterName(int index)
{
    if (!isInterpreter(index))
        return fmt::format("no interpreter {}", index);
    const InterpreterRec& record = interpreters()[index];
    if (index == embeddedInterpreter)
        return fmt::format("the embedded Python {} ({})", record.version, record.path);
    return fmt::format("the bridge to Python {} ({})", record.version, record.path);
}

bool wasStarted(int index)
{
    return isInterpreter(index) && pythonLink().channels[index];
}

bool hasEnded(int index)
{
    return wasStarted(index) && pythonLink().channels[index]->hasEnded();
}

std::shared_ptr<Channel> primedChannel(int index)
{
    if (!wasStarted(index))
        return nullptr;
    std::shared_ptr<Channel> channel = pythonLink().channels[index];
    return channel->primed || primeInterpreter(index, *channel) ? channel : nullptr;
}

namespace {

/// What Python and the libraries it imports would otherwise write into the environment while they start. The
/// environment is one table of the process, which this thread reads at any time (the time zone, every local time that
/// Qt converts) and which is never safe to change beside a reader: so the values go in now, before Python runs beside
/// this thread, and Python finds them there and leaves the table alone. numpy sets the two OpenBLAS words for the time
/// of its own import unless they are set already; the plotting backend is the one the support module settles on.
void settlePythonEnvironment()
{
    setenv("MPLBACKEND", "Agg", 1);
    for (const char* name : {"OPENBLAS_MAIN_FREE", "GOTOBLAS_MAIN_FREE"})
        setenv(name, "1", 0);
}

} // namespace

void beginPythonLink()
{
    if (!interpreters().empty())
        return;
    // Qt has taken the user's locale by now. The embedded Python and the C libraries under it read and write numbers
    // with a decimal point, whatever the user's country.
    std::setlocale(LC_NUMERIC, "C");
    fillInterpreterTable();
    // Before Python runs beside this thread: the pipe's name goes into the environment that Python reads.
    openRequestPipe();
    settlePythonEnvironment();
    // Bundles may bring a newer support module, which Python must not have imported before they are unpacked.
    if (supportBundles().empty())
        startEmbeddedServer(false);
}

bool startPythonLink()
{
    beginPythonLink();
    unpackSupportFiles();
    // The bridges start first: priming the embedded interpreter sets off imports that change the environment, which
    // starting a process reads.
    for (int index = embeddedInterpreter + 1; isInterpreter(index); ++index) {
        const InterpreterRec& record = interpreters()[index];
        shell().showNotice(fmt::sprintf("Bridging to Python:  %s\t%s", record.version, record.path));
        startBridge(index);
    }
    shell().showNotice("Bridging to Embedded Python");
    const bool started = startEmbeddedServer() && primedChannel(embeddedInterpreter) != nullptr;
    shell().showNotice({});
    return started;
}

void stopPythonLink()
{
    const auto bridges = std::span(pythonLink().channels).subspan(embeddedInterpreter + 1);
    for (const auto& bridge : bridges) {
        if (bridge)
            bridge->requestQuit();
    }
    for (auto& bridge : bridges) {
        if (bridge)
            std::exchange(bridge, nullptr)->awaitEnd(timeToQuit);
    }
    if (embeddedServer) {
        embeddedServer->interrupt();
        embeddedServer->haltForExit(timeToHalt);
    }
    closeRequestPipe();
}

bool restartInterpreter(int index, BridgeConsole console)
{
    if (!isInterpreter(index) || !(index == embeddedInterpreter ? restartEmbedded() : startBridge(index)))
        return false;
    if (console == BridgeConsole::Shown && !pythonLink().channels[index]->exchange({MapOp::Show}, {}))
        return false;
    return primedChannel(index) != nullptr;
}

} // namespace tavrik
