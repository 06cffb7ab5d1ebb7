#pragma once

#include "runner/command_map.h"
#include "runner/interpreter.h"
#include "runner/ring_log.h"

#include <functional>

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
    };

    /// The longest statement, after rewriting and without its last line feed.
    static constexpr std::size_t maxStatementSize = 32667;

    MapServer(CommandMap map, Setup setup) : map_(std::move(map)), setup_(std::move(setup)) {}

    /// Answers requests until it has answered a Quit.
    void serve();

    /// Breaks off the running request. Any thread may call it.
    void interrupt() { interpreter_.interrupt(); }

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

    bool checkReady();
    void report(const Interpreter::Outcome& outcome, Delivery delivery);
    void reportError(std::string_view lines, Delivery delivery);
    void deliver(std::string_view text, bool isError, Delivery delivery);
    void handOver();
    void consoleOut(std::string_view text);

    CommandMap map_;
    Setup setup_;
    Interpreter interpreter_;
    RingLog history_ = RingLog::forHistory();
};

} // namespace tavrik
