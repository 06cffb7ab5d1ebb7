#include "pylink/channel.h"

#include "elements/messages.h"
#include "platform/scope.h"
#include "pylink/line_queue.h"
#include "pylink/request_pipe.h"
#include "shell/shell.h"

#include <QSocketNotifier>

namespace tavrik {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

milliseconds timeUntil(Clock::time_point moment)
{
    return std::max(milliseconds(0), std::chrono::ceil<milliseconds>(moment - Clock::now()));
}

void showLateText(std::string_view text, bool isError)
{
    if (isError)
        printAs(MsgClass::Error, text);
    else
        shell().showRunOutput(Pane::Trace, text);
}

} // namespace

Channel::Channel(CommandMap map, std::optional<ChildProcess> process)
    : map_(std::move(map)), process_(std::move(process))
{
}

Channel::~Channel() = default;

bool Channel::alive()
{
    return !process_ || process_->running();
}

bool Channel::exchange(const Request& request, const TextHandler& onText)
{
    takeLateReplies();
    // An operation that Python has called for may itself ask Python, which is still waiting for it.
    if (isReady()) {
        const ScopedValue busy(exchanging_, true);
        silence_ = {};
        unfinished_.clear();
        const bool answered = send(request) && receive(request.op, onText);
        if (std::exchange(noticeShown_, false))
            shell().showNotice({});
        if (answered)
            return true;
        giveUp();
    }
    const bool embeddedRun = !process_ && request.op == MapOp::Run;
    // Python goes on with a statement that was given up, and takes nothing else until it ends.
    const std::string_view cause =
        !alive() ? " Its process has ended: Restart in Python Components starts it again."
        : overdue_
            ? " Python is still busy with an earlier statement, and runs nothing else until that ends; Restart in "
              "Python Components stops it."
            : "";
    printOutf("!Unable to communicate with Bridge. [%d]%s%s\n", static_cast<int>(request.op), embeddedRun ? "" : ".",
              cause);
    return false;
}

bool Channel::send(const Request& request)
{
    map_.beginRequest(request.text.size());
    std::string_view rest = request.text;
    while (rest.size() + CommandMap::requestPadding > CommandMap::chunkSize) {
        const std::string_view chunk = rest.substr(0, CommandMap::chunkSize);
        rest.remove_prefix(chunk.size());
        map_.setOp(MapOp::More);
        map_.setText(chunk);
        map_.requestEvent.set();
        if (!awaitReply(exchangeLimits.reply))
            return false;
    }
    map_.setOp(request.op);
    map_.set(MapFlag::NoEcho, !request.echo);
    map_.setText(rest);
    map_.requestEvent.set();
    return true;
}

bool Channel::receive(MapOp op, const TextHandler& onText)
{
    const bool embeddedRun = !process_ && op == MapOp::Run;
    do {
        if (!embeddedRun)
            silence_ = {};
        if (!awaitReply(embeddedRun ? exchangeLimits.embeddedRun : exchangeLimits.reply))
            return false;
    } while (takeText(onText));
    return true;
}

bool Channel::awaitReply(milliseconds limit)
{
    const int processEnd = process_ ? process_->descriptor() : -1;
    for (auto nextTick = Clock::now() + exchangeLimits.tick;;) {
        const milliseconds wait = timeUntil(nextTick);
        waitReadable({map_.replyEvent.descriptor(), requestPipeDescriptor(), processEnd},
                     replyWaitWork ? std::min(wait, replyWaitStep) : wait);
        if (map_.replyEvent.wait({}))
            return true;
        if (replyWaitWork) {
            // A `tr` call served now may ask another interpreter; the work is this wait's own.
            std::function<void()> work = std::exchange(replyWaitWork, {});
            servePipeRequests();
            work();
            replyWaitWork = std::move(work);
        } else {
            servePipeRequests();
        }
        if (!alive())
            return false;
        if (Clock::now() < nextTick)
            continue;
        if (silence_ >= limit)
            return false;
        silence_ += exchangeLimits.tick;
        const double busySeconds = std::chrono::duration<double>(silence_).count();
        shell().showNotice(fmt::sprintf("Python is busy:  %3.1f  seconds", busySeconds));
        noticeShown_ = true;
        nextTick = Clock::now() + exchangeLimits.tick;
    }
}

/// True when more texts follow.
bool Channel::takeText(const TextHandler& onText)
{
    const bool goesOn = map_.has(MapFlag::Unfinished);
    if (goesOn || !unfinished_.empty()) {
        unfinished_ += map_.text();
        if (!goesOn)
            onText(std::exchange(unfinished_, {}), map_.has(MapFlag::Error));
    } else if (map_.op() != MapOp::History && !map_.text().empty()) {
        onText(map_.text(), map_.has(MapFlag::Error));
    }
    if (!map_.has(MapFlag::More))
        return false;
    map_.set(MapFlag::Ack);
    map_.requestEvent.set();
    return true;
}

void Channel::giveUp()
{
    overdue_ = true;
    if (!lateReplies_) {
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
        waitReadable({map_.replyEvent.descriptor(), requestPipeDescriptor()}, timeUntil(deadline));
        servePipeRequests();
        takeLateReplies();
    }
}

void Channel::requestQuit()
{
    quitting_ = process_ && primed && !exchanging_ && !overdue_;
    if (quitting_)
        send({MapOp::Quit});
}

void Channel::awaitEnd(milliseconds time)
{
    if (quitting_ && alive())
        waitReadable({process_->descriptor()}, time);
}

} // namespace tavrik
