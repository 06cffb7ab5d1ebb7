#pragma once

#include "runner/command_map.h"
#include "runner/interpreter.h"
#include "runner/output_pipe.h"
#include "runner/ring_log.h"

#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace tavrik {

/// Serves one Command Map with the process's interpreter: in a bridge, and on the embedded interpreter's thread.
class MapServer {
public:
    struct Setup {
        std::string captureScript; ///< redirects standard output when the interpreter starts
        std::string moduleFolder;
        /// A bridge's console. Without one, its messages go into the history.
        std::function<void(std::string_view)> consoleOut;
        std::function<void()> showConsole;
        /// Whether descriptors 1 and 2 are Python's for good, as in a bridge, or only while a statement runs, as in
        /// the workbench, whose own messages go to its terminal.
        bool ownsStandardStreams = false;
    };

    /// The longest statement, after rewriting and without its last line feed.
    static constexpr std::size_t maxStatementSize = 32667;

    MapServer(CommandMap map, Setup setup);

    /// Starts Python ahead of the first request, which then finds it started, or fails as it would have. On the thread
    /// that serves.
    void startPython(const std::string& home);
    /// Once Python has started, runs a statement of the workbench's own before the first request, such as one that
    /// sets imports going in the background. On the thread that serves.
    void runBeforeRequests(const std::string& statement);

    /// Answers requests until it has answered a Quit.
    void serve();

    /// Breaks off the running request. Any thread may call it.
    void interrupt() { interpreter_.interrupt(); }

    /// Stops every Python thread for the end of the process. Any thread may call it.
    void haltForExit(std::chrono::milliseconds patience) { interpreter_.haltForExit(patience); }

private:
    /// Whether the client gets a text at once, or with the reply that ends the request.
    enum class Delivery { Now, WithReply };

    std::string receiveRequest();
    void dispatch(MapOp op, const std::string& request);

    void primePython(const std::string& home);
    void execStatements(std::string_view script);
    void execQuery(std::string_view text);
    void execCall(const std::string& statement);
    void sendHistory();
    void sendOutput();

    /// Runs a statement of a script while the other thread hands its output over as it comes.
    Interpreter::Outcome runStreamed(const std::string& statement, const std::string& sourceName);
    /// The other thread: it forwards output and passes the client's Stop on to the interpreter.
    void forward(const std::stop_token& stop);

    bool checkReady();
    void report(const Interpreter::Outcome& outcome, Delivery delivery);
    void reportError(std::string_view lines, Delivery delivery);
    void deliver(std::string_view text, bool isError, Delivery delivery);
    void handOver();
    void consoleOut(std::string_view text);

    CommandMap map_;
    Setup setup_;
    Interpreter interpreter_;
    std::optional<Interpreter::Start> earlyStart_; ///< the outcome of `startPython`, for the first Init
    RingLog history_ = RingLog::forHistory();
    OutputPipe output_;

    std::mutex mapMutex_; ///< the map, between the serving thread and the forwarding one
    std::unique_lock<std::mutex> mapLock_{mapMutex_, std::defer_lock}; ///< the serving thread's
    bool streaming_ = false;                                           ///< guarded by the mutex
    bool continues_ = false; ///< the statement's output has begun to reach the client; guarded by the mutex
    std::atomic<bool> statementRunning_ = false;
    std::atomic<std::uint32_t> stopsBefore_ = 0; ///< the client's count of Stops when the request came
    std::jthread forwarder_;
};

} // namespace tavrik
