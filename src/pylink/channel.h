#pragma once

#include "platform/child_process.h"
#include "runner/command_map.h"
#include "shell/run_output.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;
class QTimer;

namespace tavrik {

/// How long the workbench waits for Python before it gives the user the window back. A statement that runs is waited
/// for as long as it takes, and the busy bar offers Stop meanwhile.
/// The Python link holds them for its channels; tests shorten them.
struct ExchangeLimits {
    std::chrono::milliseconds tick{500};    ///< the busy bar appears after this long
    std::chrono::milliseconds stop{1000};   ///< after a Stop, the statement is taken for one that can't be interrupted
    std::chrono::milliseconds reply{20000}; ///< any reply but a statement's
};

/// How often the GUI thread does the work that a request gives it while it waits for the reply.
constexpr std::chrono::milliseconds replyWaitStep{15};

/// The client's side of one interpreter's Command Map.
///
/// A request that outlasts its time is given up, but the interpreter goes on with it. The channel is then overdue:
/// what still arrives goes to Trace, and other requests fail until the old one has ended.
class Channel {
public:
    /// Takes each text of a reply as it arrives; the text is gone after the call.
    using TextHandler = std::function<void(std::string_view text, bool isError)>;

    struct Request {
        MapOp op;
        std::string_view text;
        bool echo = true;
        std::string_view source; ///< how tracebacks name the script
        /// Done on the GUI thread while the reply is awaited, at least every `replyWaitStep`.
        const std::function<void()>* whileWaiting = nullptr;
        /// The run whose `tr` calls are served meanwhile; none: that of the operations being run.
        const RunTarget* run = nullptr;
    };

    /// Without a process, the server is the embedded interpreter's thread. `name` names the interpreter in messages;
    /// `limits`, which outlive the channel, say how long it waits.
    Channel(CommandMap map, std::optional<ChildProcess> process, std::string name, const ExchangeLimits& limits);
    ~Channel();

    /// Sends a request and waits for its reply, serving `tr` calls meanwhile. False, after a message, without one.
    bool exchange(const Request& request, const TextHandler& onText);

    /// Where the last reply's pause offset or history block can be read.
    const CommandMap& map() const { return map_; }

    /// Whether a request sent now would be served.
    bool isReady() { return !exchanging_ && !overdue_ && alive(); }
    /// Whether a statement or a question is still being answered.
    bool isBusy() const { return exchanging_ || overdue_; }
    /// Whether the bridge's process has ended.
    bool hasEnded() { return !alive(); }

    /// Whether the user asked the busy bar for a restart; asking again is false until the next time.
    bool takeRestartRequest() { return std::exchange(restartAsked_, false); }

    /// Gives an overdue request up to this long to end.
    void awaitOverdue(std::chrono::milliseconds time);

    /// Asks an idle bridge to end. One that is busy or has never run Python just ends with this object.
    void requestQuit();
    /// Waits for a bridge that was asked to end.
    void awaitEnd(std::chrono::milliseconds time);

    bool primed = false; ///< Python has been started and has run the start-up statements

private:
    bool send(const Request& request);
    bool receive(MapOp op, const TextHandler& onText);
    /// Waits without a limit for a statement, and for anything else as long as `limits_.reply`.
    bool awaitReply(MapOp op);
    /// False when the user asked for a restart.
    bool serveWindow(MapOp op, std::chrono::steady_clock::duration waited);
    void reportFailure(MapOp op);
    void fetchWaitingOutput();
    bool takeText(const TextHandler& onText);
    void giveUp();
    void takeLateReplies();
    bool alive();

    CommandMap map_;
    std::optional<ChildProcess> process_;
    std::string name_;
    const ExchangeLimits& limits_;
    std::unique_ptr<QSocketNotifier> lateReplies_;
    std::unique_ptr<QTimer> outputWatch_; ///< fetches what the user's threads print while nothing runs
    std::string unfinished_;              ///< the pieces of a long text so far
    std::optional<std::chrono::steady_clock::time_point> stopAsked_;
    bool exchanging_ = false;
    bool restartAsked_ = false;
    bool failureReported_ = false; ///< why nothing runs has been said since the last statement
    bool overdue_ = false;
    bool quitting_ = false;
    bool windowServed_ = false; ///< the busy bar has been served, and keys may wait for its end
    /// The work of the request being exchanged. A `tr` call served meanwhile may ask another interpreter, whose wait
    /// does not do it.
    const std::function<void()>* waitWork_ = nullptr;
    const RunTarget* waitRun_ = nullptr; ///< the run of the request being exchanged
};

} // namespace tavrik
