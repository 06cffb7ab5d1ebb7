/*
 * Runs requests on a Python interpreter through a map shared with it, in which each side fills in
 * its part and then sets an event to wake the other. An exchange sends the request in chunks,
 * waits for replies while it keeps the window and Python's own calls served, and hands each text
 * to the caller. The map holds one message at a time, so a request starts only when no other is
 * being exchanged or overdue. A request given up stays overdue until its last reply has been
 * taken, by a socket notifier, by the next exchange or by awaitOverdue.
 */
#include "pylink/channel.h"

#include "elements/messages.h"
#include "platform/scope.h"
#include "pylink/line_queue.h"
#include "pylink/request_pipe.h"
#include "shell/shell.h"

#include <QSocketNotifier>
#include <QTimer>

namespace tavrik {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

/// How often the window is served while it waits, which is how soon it repaints and takes a Stop.
constexpr milliseconds windowStep{20};
/// How often an idle interpreter is asked whether its threads have printed something.
constexpr milliseconds outputWatchInterval{100};

constexpr char whereComponents[] = "Python Components (the toolbar's Control and Communications button)";

// Receives what an overdue request still prints, when the handler of its exchange is no longer
// there to take it.
void showLateText(std::string_view text, bool isError)
{
    if (isError)
        printAs(MsgClass::Error, text);
    else
        shell().showRunOutput(Pane::Trace, text);
}

std::string capitalized(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

double seconds(Clock::duration time)
{
    return std::chrono::duration<double>(time).count();
}

} // namespace

Channel::Channel(CommandMap map, std::optional<ChildProcess> process, std::string name, const ExchangeLimits& limits)
    : map_(std::move(map)), process_(std::move(process)), name_(std::move(name)), limits_(limits),
      outputWatch_(std::make_unique<QTimer>())
{
    // The channel owns the timer, so the captured `this` cannot outlive it.
    QObject::connect(outputWatch_.get(), &QTimer::timeout, [this] { fetchWaitingOutput(); });
    outputWatch_->start(outputWatchInterval);
}

// Defined here, where QTimer and QSocketNotifier are complete types, as the unique_ptr members
// need to delete them; the header only declares both.
Channel::~Channel() = default;

// The embedded interpreter has no process to watch and always counts as alive.
bool Channel::alive()
{
    return !process_ || process_->running();
}

void Channel::fetchWaitingOutput()
{
    const auto show = [this](std::string_view text, bool) { shell().showRunOutput(Pane::Trace, text, true); };
    // Readiness is tested here because exchange would otherwise print a failure message for a
    // request that the user never made.
    if (primed && map_.waitingOutput() != 0 && isReady())
        exchange({MapOp::Output}, show);
}

bool Channel::exchange(const Request& request, const TextHandler& onText)
{
    // The old request may have ended without the notifier having run yet; taking its last reply
    // now clears overdue_ before isReady looks at it.
    takeLateReplies();
    // An operation that Python has called for may itself ask Python, which is still waiting for it.
    if (isReady()) {
        const ScopedValue busy(exchanging_, true);
        const ScopedValue work(waitWork_, request.whileWaiting);
        const ScopedValue run(waitRun_, request.run);
        // Pieces may be left from an exchange that broke off. This is reached only when nothing is
        // overdue, so a late text that is still arriving keeps its pieces.
        unfinished_.clear();
        stopAsked_.reset();
        const bool answered = send(request) && receive(request.op, onText);
        if (std::exchange(windowServed_, false))
            shell().showNotice({});
        if (answered) {
            if (request.op == MapOp::Run)
                failureReported_ = false;
            return true;
        }
        // With no restart asked for and the interpreter alive, the only cause left is that
        // limits_.reply has passed.
        if (!restartAsked_ && alive()) {
            giveUp();
            printOutf("!%s has not answered in time and is still busy; what it prints when it is done goes to "
                      "Trace. Restart in %s stops it.\n",
                      capitalized(name_), whereComponents);
            return false;
        }
    }
    reportFailure(request.op);
    return false;
}

// The causes overlap, so their order matters: a bridge stopped by Restart is no longer alive
// either, and must not be reported as having ended by itself.
void Channel::reportFailure(MapOp op)
{
    if (restartAsked_) {
        // The embedded interpreter's restart says so itself, once the statement has stopped.
        if (process_)
            printOutf("?The statement that %s was running was stopped by Restart.\n", name_);
    } else if (std::exchange(failureReported_, true)) {
        // Each key typed into a Pad may ask Python about a name; one message is enough for a statement.
    } else if (!alive()) {
        printOutf("!%s has ended, so it runs nothing: Restart in %s starts it again.\n", capitalized(name_),
                  whereComponents);
    } else if (overdue_) {
        printOutf("!%s is still busy with an earlier statement or question and runs nothing else until that ends; "
                  "Restart in %s stops it.\n",
                  capitalized(name_), whereComponents);
    } else if (exchanging_) {
        printOutf("!%s is running the statement that asked for this, and answers nothing else meanwhile.\n",
                  capitalized(name_));
    }
    if (op == MapOp::Run)
        failureReported_ = false;
}

bool Channel::send(const Request& request)
{
    map_.beginRequest(request.text.size());
    std::string_view rest = request.text;
    // The last part must leave room for the padding. With a chunk size of 100 and a padding of 10,
    // 250 bytes go as 100, 100 and 50, while 95 bytes go as 95 and an empty last part that carries
    // the operation.
    while (rest.size() + CommandMap::requestPadding > CommandMap::chunkSize) {
        const std::string_view chunk = rest.substr(0, CommandMap::chunkSize);
        rest.remove_prefix(chunk.size());
        map_.setOp(MapOp::More);
        map_.setText(chunk);
        map_.requestEvent.set();
        // Waiting as More rather than as the request's own operation puts the reply limit on each
        // chunk, even those of a statement.
        if (!awaitReply(MapOp::More))
            return false;
    }
    map_.setOp(request.op);
    map_.set(MapFlag::NoEcho, !request.echo);
    map_.setSourceName(request.source);
    map_.setText(rest);
    // Set last, since the server may read the map as soon as it wakes. The reply is left to
    // receive, so that requestQuit can send without waiting.
    map_.requestEvent.set();
    return true;
}

bool Channel::receive(MapOp op, const TextHandler& onText)
{
    do {
        if (!awaitReply(op))
            return false;
    } while (takeText(onText));
    return true;
}

bool Channel::awaitReply(MapOp op)
{
    const int processEnd = process_ ? process_->descriptor() : -1;
    const Clock::time_point begun = Clock::now();
    for (;;) {
        // Wakes early for a reply, a call from Python or the end of the process, and otherwise
        // after 20 ms, or 15 ms when the request brings work of its own.
        waitReadable({map_.replyEvent.descriptor(), requestPipeDescriptor(), processEnd},
                     waitWork_ ? std::min(windowStep, replyWaitStep) : windowStep);
        // Looks without blocking, and before alive() is asked, so that a reply left by a process
        // that has just ended still counts.
        if (map_.replyEvent.wait({}))
            return true;
        // Python waits for the answer to such a call and cannot finish its statement before it, so
        // the calls have to be served inside this loop.
        servePipeRequests(waitRun_ ? *waitRun_ : shell().operations().runTarget());
        if (waitWork_)
            (*waitWork_)();
        const Clock::duration waited = Clock::now() - begun;
        if (!alive() || !serveWindow(op, waited))
            return false;
        if (op != MapOp::Run && waited >= limits_.reply)
            return false;
    }
}

bool Channel::serveWindow(MapOp op, Clock::duration waited)
{
    BusyNotice notice;
    // Tested before the running time, so that the offer of a restart takes the place of the plain
    // busy notice.
    if (stopAsked_ && Clock::now() - *stopAsked_ >= limits_.stop) {
        notice.text = process_ ? fmt::format("{} is in a call that cannot be interrupted. Restart ends it and "
                                             "forgets its variables; sheets keep their data.",
                                             capitalized(name_))
                               : fmt::format("{} is in a call that cannot be interrupted, and goes on until the call "
                                             "returns. Restart then forgets its variables; sheets keep their data.",
                                             capitalized(name_));
        notice.offersRestart = true;
    } else if (waited >= limits_.tick) {
        notice.text = op == MapOp::Run ? fmt::sprintf("%s is still running the statement: %.1f seconds. Stop or "
                                                      "Escape interrupts it.",
                                                      capitalized(name_), seconds(waited))
                                       : fmt::sprintf("Python is busy:  %3.1f  seconds", seconds(waited));
    }
    windowServed_ = true; // the keys that wait are handed on with the notice's end
    switch (shell().serveWhileBusy(notice)) {
    case BusyAnswer::Stop:
        // Only the first Stop starts the clock. With a limit of 1000 ms, a second Stop at 800 ms
        // leaves the restart offer due at 1000 ms, though the interpreter is asked to stop again.
        if (!stopAsked_)
            stopAsked_ = Clock::now();
        map_.requestStop();
        return true;
    case BusyAnswer::Restart:
        // Stays set after the exchange has failed, until takeRestartRequest collects it.
        restartAsked_ = true;
        // A bridge ends with its process; the embedded thread goes on until its call returns.
        if (process_)
            process_->end();
        else
            giveUp();
        return false;
    case BusyAnswer::None:
        return true;
    }
    return true;
}

/// True when more texts follow.
bool Channel::takeText(const TextHandler& onText)
{
    // A long text comes in pieces, each but the last flagged Unfinished: "ab" with the flag and
    // "cd" without it reach onText once, as "abcd". The error flag is read from the last piece.
    const bool goesOn = map_.has(MapFlag::Unfinished);
    if (goesOn || !unfinished_.empty()) {
        unfinished_ += map_.text();
        if (!goesOn)
            onText(std::exchange(unfinished_, {}), map_.has(MapFlag::Error));
    } else if (map_.op() != MapOp::History && !map_.text().empty()) {
        // The text of a History reply is not handed on; the caller reads it through map().
        onText(map_.text(), map_.has(MapFlag::Error));
    }
    if (!map_.has(MapFlag::More))
        return false;
    // The acknowledgement lets the server write the next text over this one, so it must follow
    // onText, whose view points into the map.
    map_.set(MapFlag::Ack);
    map_.requestEvent.set();
    return true;
}

void Channel::giveUp()
{
    overdue_ = true;
    if (!lateReplies_) {
        // Made once and then only switched on and off. It must be off when nothing is overdue,
        // because ordinary replies raise the same event and belong to awaitReply.
        lateReplies_ = std::make_unique<QSocketNotifier>(map_.replyEvent.descriptor(), QSocketNotifier::Read);
        QObject::connect(lateReplies_.get(), &QSocketNotifier::activated, [this] {
            takeLateReplies();
            runQueuedLines();
        });
    }
    lateReplies_->setEnabled(true);
}

void Channel::takeLateReplies()
{
    // Without an overdue request the event is left alone, so a reply meant for a running exchange
    // is not swallowed. Texts that have more to follow are acknowledged by takeText, which keeps
    // the old request moving to its end.
    while (overdue_ && map_.replyEvent.wait({})) {
        if (map_.op() == MapOp::More) {
            // The server holds the start of a long request, and drops it when the end names no operation.
            map_.setOp(MapOp::None);
            map_.requestEvent.set();
        } else if (!takeText(showLateText)) {
            overdue_ = false;
            lateReplies_->setEnabled(false);
        }
    }
}

void Channel::awaitOverdue(milliseconds time)
{
    const auto deadline = Clock::now() + time;
    while (overdue_ && Clock::now() < deadline) {
        // Rounding up turns a remainder of 0.4 ms into 1 ms, where 0 would make the loop spin; max
        // covers a deadline that passes after the loop's test.
        waitReadable({map_.replyEvent.descriptor(), requestPipeDescriptor()},
                     std::max(milliseconds(0), std::chrono::ceil<milliseconds>(deadline - Clock::now())));
        servePipeRequests(shell().operations().runTarget());
        takeLateReplies();
    }
}

void Channel::requestQuit()
{
    // While a request is exchanged or overdue the map still belongs to it, and writing Quit there
    // would destroy its state.
    quitting_ = process_ && primed && !exchanging_ && !overdue_;
    if (quitting_)
        send({MapOp::Quit});
}

void Channel::awaitEnd(milliseconds time)
{
    // Returns at once unless requestQuit has sent Quit, since a bridge that was not asked would
    // only use up the time.
    if (quitting_ && alive())
        waitReadable({process_->descriptor()}, time);
}

} // namespace tavrik
