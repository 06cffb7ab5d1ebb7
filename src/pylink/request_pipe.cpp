#include "pylink/request_pipe.h"

#include "elements/messages.h"
#include "module/wire_format.h"
#include "platform/local_socket.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "platform/shared_memory.h"
#include "pylink/line_queue.h"
#include "shell/shell.h"

#include <QSocketNotifier>

namespace tavrik {
namespace {

struct RequestPipe {
    LocalServer server;
    QSocketNotifier arrivals{server.descriptor(), QSocketNotifier::Read};
};

/// The process listens for `tr` on one socket, opened at the start of the Python link and closed at its end.
std::unique_ptr<RequestPipe> requestPipe;

/// The connection of the request being served.
LocalConnection* caller = nullptr;

std::string queued(std::string line, const RunTarget& run, std::string_view replyText)
{
    lineQueue.push_back({std::move(line), run});
    return std::string(replyText);
}

std::string serveVis(PipeMessage& request, const RunTarget&)
{
    constexpr std::uint32_t seen = 55;
    request.a = seen;
    return request.text;
}

std::string serveBitmap(PipeMessage& request, const RunTarget& run)
{
    if (const auto mapping = SharedMemory::open(bitmapMappingName(caller->peerProcessId()), request.c)) {
        bitmapRing.emplace_back(mapping->bytes().begin(), mapping->bytes().end());
        lineQueue.push_back({"bitmap(" + request.text + ")\n", run});
    } else {
        printOut("!The picture did not arrive from Python.\n");
    }
    return "!SENT BACK\n";
}

struct RequestWord {
    std::string_view word;
    std::string (*serve)(PipeMessage&, const RunTarget&); ///< returns the reply text
};

constexpr RequestWord requestWords[] = {
    // The value of a tr.gen call is the user's own text, which may hold commas, brackets and leading blanks: it goes
    // on verbatim after a colon, not into an argument list.
    {"gen", [](PipeMessage& m, const RunTarget& run) { return queued("gen:" + m.text, run, ""); }},
    {"setup", [](PipeMessage& m, const RunTarget& run) { return queued("setup:" + m.text, run, "True"); }},
    {"set", [](PipeMessage& m, const RunTarget& run) { return queued("set(" + m.text + ")\n", run, "True"); }},
    {"run", [](PipeMessage& m, const RunTarget&) { return shell().operations().answerRun("run(" + m.text + ")\n"); }},
    {"ask",
     [](PipeMessage& m, const RunTarget& run) {
         return std::string(shell().operations().answerAsk(m.text, run.answer) ? "1" : "0");
     }},
    {"job", [](PipeMessage& m, const RunTarget&) { return m.text; }},
    {"bitmap", serveBitmap},
    {"vis", serveVis},
};

/// Every request gets a reply, because its sender waits for one.
void handlePipeRequest(LocalServer::Call call, const RunTarget& run)
{
    const ScopedValue serving(caller, &call.connection);
    PipeMessage request = parsePipeMessage(call.message);
    std::string text;
    if (const auto known = std::ranges::find(requestWords, request.word, &RequestWord::word);
        known != std::end(requestWords))
        text = known->serve(request, run);
    else
        printOutf("!missing: %s\n", request.word);
    sendCmdPipe(fmt::format("{} {} {} {} {}", replyWord, request.a, request.b, request.c, text));
}

} // namespace

bool openRequestPipe()
{
    if (requestPipe)
        return true;
    const std::string path = joinPath(privateFolder(), "TavRikInPipe");
    auto server = LocalServer::listen(path);
    if (!server) {
        printOutf("!Unable to open the request pipe %s.\n", path);
        return false;
    }
    requestPipe.reset(new RequestPipe{std::move(*server)});
    // A request that arrives while the window waits for no interpreter comes from a thread of Python's own.
    QObject::connect(&requestPipe->arrivals, &QSocketNotifier::activated,
                     [] { servePipeRequests(shell().operations().runTarget()); });
    setenv(pipeVariable, path.c_str(), 1);
    return true;
}

void closeRequestPipe()
{
    requestPipe.reset();
}

int requestPipeDescriptor()
{
    return requestPipe ? requestPipe->server.descriptor() : -1;
}

void servePipeRequests(const RunTarget& run)
{
    // A Python thread that calls in a loop must not keep the window to itself.
    constexpr int mostAtOnce = 16;
    for (int served = 0; requestPipe && served < mostAtOnce; ++served) {
        auto call = requestPipe->server.take();
        if (!call)
            return;
        handlePipeRequest(std::move(*call), run);
    }
}

bool sendCmdPipe(std::string_view text)
{
    return caller && caller->send(text);
}

} // namespace tavrik
