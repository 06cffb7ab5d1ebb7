#include "pylink/request_pipe.h"

#include "elements/messages.h"
#include "module/wire_format.h"
#include "platform/local_socket.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "platform/shared_memory.h"
#include "pylink/python_link.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

/// A request, with the connection that it came on and the run that waits for its interpreter meanwhile.
struct Request {
    PipeMessage message;
    LocalConnection& caller;
    const RunTarget& run;
};

std::string queued(std::string line, const RunTarget& run, std::string_view replyText)
{
    pythonLink().lineQueue.push_back({std::move(line), run});
    return std::string(replyText);
}

std::string serveVis(Request& request)
{
    constexpr std::uint32_t seen = 55;
    request.message.a = seen;
    return request.message.text;
}

std::string serveBitmap(Request& request)
{
    const PipeMessage& message = request.message;
    if (const auto mapping = SharedMemory::open(bitmapMappingName(request.caller.peerProcessId()), message.c)) {
        PythonLink& link = pythonLink();
        link.bitmapRing.emplace_back(mapping->bytes().begin(), mapping->bytes().end());
        link.lineQueue.push_back({"bitmap(" + message.text + ")\n", request.run});
    } else {
        printOut("!The picture did not arrive from Python.\n");
    }
    return "!SENT BACK\n";
}

struct RequestWord {
    std::string_view word;
    std::string (*serve)(Request&); ///< returns the reply text
};

constexpr RequestWord requestWords[] = {
    // The value of a tr.gen call is the user's own text, which may hold commas, brackets and leading blanks: it goes
    // on verbatim after a colon, not into an argument list.
    {"gen", [](Request& r) { return queued("gen:" + r.message.text, r.run, ""); }},
    {"setup", [](Request& r) { return queued("setup:" + r.message.text, r.run, "True"); }},
    {"set", [](Request& r) { return queued("set(" + r.message.text + ")\n", r.run, "True"); }},
    {"run", [](Request& r) { return shell().operations().answerRun("run(" + r.message.text + ")\n"); }},
    {"ask",
     [](Request& r) { return std::string(shell().operations().answerAsk(r.message.text, r.run.answer) ? "1" : "0"); }},
    {"job", [](Request& r) { return r.message.text; }},
    {"bitmap", serveBitmap},
    {"vis", serveVis},
};

/// Every request gets a reply, because its sender waits for one.
void handlePipeRequest(LocalServer::Call call, const RunTarget& run)
{
    Request request{parsePipeMessage(call.message), call.connection, run};
    std::string text;
    if (const auto known = std::ranges::find(requestWords, request.message.word, &RequestWord::word);
        known != std::end(requestWords))
        text = known->serve(request);
    else
        printOutf("!missing: %s\n", request.message.word);
    const PipeMessage& reply = request.message;
    call.connection.send(fmt::format("{} {} {} {} {}", replyWord, reply.a, reply.b, reply.c, text));
}

} // namespace

bool openRequestPipe()
{
    PythonLink& link = pythonLink();
    if (link.requestPipe)
        return true;
    const std::string path = joinPath(privateFolder(), "TavRikInPipe");
    auto server = LocalServer::listen(path);
    if (!server) {
        printOutf("!Unable to open the request pipe %s.\n", path);
        return false;
    }
    link.requestPipe.reset(new RequestPipe{std::move(*server)});
    // A request that arrives while the window waits for no interpreter comes from a thread of Python's own.
    QObject::connect(&link.requestPipe->arrivals, &QSocketNotifier::activated,
                     [] { servePipeRequests(shell().operations().runTarget()); });
    setenv(pipeVariable, path.c_str(), 1);
    return true;
}

void closeRequestPipe()
{
    pythonLink().requestPipe.reset();
}

int requestPipeDescriptor()
{
    const auto& pipe = pythonLink().requestPipe;
    return pipe ? pipe->server.descriptor() : -1;
}

void servePipeRequests(const RunTarget& run)
{
    // A Python thread that calls in a loop must not keep the window to itself.
    constexpr int mostAtOnce = 16;
    const auto& pipe = pythonLink().requestPipe;
    for (int served = 0; pipe && served < mostAtOnce; ++served) {
        auto call = pipe->server.take();
        if (!call)
            return;
        handlePipeRequest(std::move(*call), run);
    }
}

} // namespace tavrik
