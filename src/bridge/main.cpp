// A bridge hosts one Python installation for the workbench, which starts it as
//
//     Molvex_NN MAPPING REQUEST_EVENT REPLY_EVENT PACKED_CAPTURE_SCRIPT NAME

#include "bridge/console.h"
#include "elements/base64.h"
#include "platform/paths.h"
#include "runner/builds.h"
#include "runner/map_server.h"

#include <dlfcn.h>

#include <cstdio>
#include <future>
#include <thread>

namespace tavrik {
namespace {

enum Argument { Mapping = 1, RequestEvent, ReplyEvent, CaptureScript, Name, ArgumentCount };

/// Python may be in the middle of a statement, so no destructor may run.
[[noreturn]] void endBridge()
{
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

/// Returns when the user closes the window; false when there is no console to load.
bool showConsole(ConsoleLog& log, const char* name)
{
    void* const library = dlopen(joinPath(executableFolder(), "console.so").c_str(), RTLD_LAZY);
    void* const entry = library ? dlsym(library, "runBridgeConsole") : nullptr;
    if (!entry) {
        std::fprintf(stderr, "%s: %s\n", name, dlerror());
        return false;
    }
    const std::string icon = joinPath(folderOf(executableFolder()), "icon/tavrik.ico");
    reinterpret_cast<decltype(&runBridgeConsole)>(entry)(log, name, icon.c_str());
    return true;
}

int bridgeMain(char** arguments)
{
    auto map = CommandMap::open({arguments[Mapping], arguments[RequestEvent], arguments[ReplyEvent]});
    if (!map) {
        std::fputs("Command Map is Not Available\n", stderr);
        return EXIT_FAILURE;
    }

    ConsoleLog log;
    std::promise<void> consoleWanted;
    std::once_flag firstWish;
    const std::string packages = joinPath(folderOf(executableFolder()), packageFolder);
    MapServer::Setup setup{
        .captureScript = unpackText(arguments[CaptureScript]).value_or(""),
        .moduleFolder = joinPath(packages, moduleName(Interpreter::version())),
        .consoleOut = [&log](std::string_view text) { log.consoleOut(text); },
        .showConsole = [&] { std::call_once(firstWish, [&] { consoleWanted.set_value(); }); },
        .ownsStandardStreams = true,
    };
    MapServer server(std::move(*map), std::move(setup));
    const std::jthread commandMapThread([&server] {
        server.serve();
        endBridge();
    });

    consoleWanted.get_future().wait();
    if (showConsole(log, arguments[Name]))
        endBridge();
    return EXIT_SUCCESS;
}

} // namespace
} // namespace tavrik

int main(int argc, char** argv)
{
    if (argc >= tavrik::ArgumentCount)
        return tavrik::bridgeMain(argv);
    std::fputs("This program is started by Tavrik.\n", stderr);
    return EXIT_FAILURE;
}
