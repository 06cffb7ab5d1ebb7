/*
 * Answers one request per pass of `serve`: it gathers the text, acts on it, leaves the last text
 * in the map and signals the reply. Texts that cannot wait for that reply go through `deliver` and
 * `handOver`, which hold the turn until the client answers. The serving thread keeps `mapLock_`
 * for the whole of a request except while `runStreamed` runs a statement. In that gap the
 * forwarding thread may deliver output, and between requests it notes how much is waiting. Stops
 * take a separate way, through counts that are compared without the mutex.
 */
#include "runner/map_server.h"

#include "platform/scope.h"
#include "platform/text.h"
#include "runner/scanner.h"

#include <algorithm>

namespace tavrik {
namespace {

/// As much of the text as one turn carries: whole lines if possible, else whole characters.
std::string_view firstPiece(std::string_view text)
{
    if (text.size() <= CommandMap::chunkSize)
        return text;
    // The search starts at the last index that fits, so a line feed at 0xFFFFF still gives a full
    // piece of 0x100000 bytes, its line feed included.
    const std::size_t lineFeed = text.rfind('\n', CommandMap::chunkSize - 1);
    const bool wholeLines = lineFeed != std::string_view::npos;
    return text.substr(0, wholeLines ? lineFeed + 1 : previousCharacter(text, CommandMap::chunkSize));
}

/// Names a statement that is too long to run, with its size, the limit and what to do, as one error line.
std::string oversizeLine(std::string_view statement)
{
    constexpr std::size_t quotedLength = 40;
    const std::string_view firstLine = statement.substr(0, statement.find('\n'));
    const std::string_view quoted = firstCharacters(firstLine, quotedLength);
    // The statement ends with a line feed that the sizes leave out. For "x = 1\n" the size less
    // one is 5, all of it quoted, so no dots follow; a cut or a second line brings them.
    return "Oversize line: the statement that begins \"" + std::string(quoted) +
           (quoted.size() < statement.size() - 1 ? "..." : "") + "\" holds " + std::to_string(statement.size() - 1) +
           " bytes once its tr calls are written out, and a statement holds at most " +
           std::to_string(MapServer::maxStatementSize) +
           ". It and the statements after it did not run: split it into shorter statements, or read a long value "
           "from a file.\n";
}

/// How often the forwarding thread hands output over, and looks for a Stop.
constexpr std::chrono::milliseconds forwardInterval{20};

} // namespace

// The forwarding thread starts inside the initialiser list. `forwarder_` has to stay the last
// member: the others are then built before the thread uses them, and it is stopped and joined
// before they are destroyed.
MapServer::MapServer(CommandMap map, Setup setup)
    : map_(std::move(map)), setup_(std::move(setup)), forwarder_([this](const std::stop_token& stop) { forward(stop); })
{
    if (setup_.ownsStandardStreams)
        output_.takeStandardStreams();
}

void MapServer::serve()
{
    for (MapOp op = MapOp::None; op != MapOp::Quit;) {
        const std::string request = receiveRequest();
        // Taken only once the request is in, so that the forwarding thread can note waiting output
        // while the server is idle.
        mapLock_.lock();
        op = map_.op();
        // A Stop that the client asked for before this request was meant for an earlier one.
        stopsBefore_ = map_.stopRequests();
        // An interruption lasts until this call; without it, every statement of the new request
        // would be skipped.
        interpreter_.resume();
        dispatch(op, request);
        // `handOver` leaves `More` set, and the client would take the final reply for an
        // intermediate text.
        map_.set(MapFlag::Ack, false);
        map_.set(MapFlag::More, false);
        map_.replyEvent.set();
        mapLock_.unlock();
    }
}

void MapServer::forward(const std::stop_token& stop)
{
    std::uint32_t stopsSeen = map_.stopRequests();
    while (!stop.stop_requested()) {
        output_.awaitText(forwardInterval);
        // Each change of the count is acted on once. If a Stop raises it from 4 to 5 before a
        // request arrives, `stopsBefore_` is 5 as well, and the new request is left alone.
        if (const std::uint32_t stops = map_.stopRequests(); stops != stopsSeen) {
            stopsSeen = stops;
            if (statementRunning_ && stops != stopsBefore_)
                interpreter_.interrupt();
        }
        const std::lock_guard lock(mapMutex_);
        if (!streaming_) {
            map_.setWaitingOutput(output_.waiting(OutputPipe::Cut::WholeLines));
            continue;
        }
        // The mutex stays locked until the client has taken the text, so the serving thread cannot
        // report the statement's end ahead of its earlier output.
        if (const std::string text = output_.take(OutputPipe::Cut::WholeLines); !text.empty()) {
            deliver(text, false, Delivery::Now);
            continues_ = true;
        }
    }
}

// Must be entered with `mapLock_` held, and returns with it held. The flags change only under the
// lock, so the forwarding thread sees a statement either as streaming or as over.
Interpreter::Outcome MapServer::runStreamed(const std::string& statement, const std::string& sourceName)
{
    continues_ = false;
    streaming_ = true;
    statementRunning_ = true;
    mapLock_.unlock();
    if (!setup_.ownsStandardStreams)
        output_.takeStandardStreams();
    Interpreter::Outcome outcome = interpreter_.run(statement, Interpreter::Warnings::Shown, sourceName);
    if (!setup_.ownsStandardStreams)
        output_.releaseStandardStreams();
    mapLock_.lock();
    streaming_ = false;
    statementRunning_ = false;
    // What the forwarding thread had not yet taken, such as a last line without its line feed,
    // goes before the text from the capture buffer.
    if (outcome.output)
        outcome.output->insert(0, output_.take());
    return outcome;
}

std::string MapServer::receiveRequest()
{
    std::string request;
    for (;;) {
        map_.requestEvent.wait();
        const std::size_t length = map_.requestTextLength();
        // The length counts the whole request, not this chunk: with 2500000 announced and 2097152
        // gathered, 402848 bytes are still to be taken.
        request += map_.data().substr(0, length - std::min(length, request.size()));
        // Emptied at once, so that a chunk's acknowledgement, or the reply to a command that
        // yields no text, does not send the request back.
        map_.setText({});
        if (map_.op() != MapOp::More)
            return request;
        map_.replyEvent.set();
    }
}

void MapServer::dispatch(MapOp op, const std::string& request)
{
    switch (op) {
    case MapOp::Run:
        return execStatements(request);
    case MapOp::Query:
        return execQuery(request);
    case MapOp::Eval:
        return execCall(request);
    case MapOp::Init:
        return primePython(request);
    case MapOp::History:
        return sendHistory();
    case MapOp::Output:
        return sendOutput();
    case MapOp::Show:
        return setup_.showConsole ? setup_.showConsole() : void();
    default:
        return;
    }
}

void MapServer::startPython(const std::string& home)
{
    earlyStart_ = interpreter_.start(home, setup_.moduleFolder, output_.writeDescriptor());
}

// After an early start only its outcome counts, and `home` is not used. The outcome is spent here,
// so a later Init calls `start` again.
void MapServer::primePython(const std::string& home)
{
    // Python that failed to start is not started twice for one start-up.
    const std::optional<Interpreter::Start> early = std::exchange(earlyStart_, std::nullopt);
    const Interpreter::Start start =
        early ? *early : interpreter_.start(home, setup_.moduleFolder, output_.writeDescriptor());
    if (start == Interpreter::Start::NoSupportModule) {
        history_.append("missing pytavrik\n");
        return reportError("pytavrik is missing\n", Delivery::WithReply);
    }
    if (start == Interpreter::Start::Failed)
        return reportError("Failed to prime Python\n", Delivery::WithReply);

    const Interpreter::Outcome outcome = interpreter_.redirectOutput(setup_.captureScript);
    if (outcome.output)
        consoleOut(";Python stdin and stdout were: " + *outcome.output + "\n\n");
    else
        report(outcome, Delivery::WithReply);
    // Without a console the start-up messages have gone into the history, which is to begin with
    // the user's statements.
    history_.clear();
}

void MapServer::execStatements(std::string_view script)
{
    if (!checkReady())
        return;
    const bool echo = !map_.has(MapFlag::NoEcho);
    const std::string sourceName = map_.sourceName();
    StatementScanner scanner(script);
    while (const std::optional<ScannedStatement> statement = scanner.next()) {
        // Checked when the statement's turn comes, so those before it have already run. A
        // statement of 32667 bytes passes and one of 32668 ends the script.
        if (statement->text.size() - 1 > maxStatementSize)
            return reportError(oversizeLine(statement->text), Delivery::WithReply);
        if (echo) {
            history_.append(statement->text);
            if (setup_.consoleOut)
                setup_.consoleOut(statement->text);
        }
        Interpreter::Outcome outcome = runStreamed(statement->text, sourceName);
        if (interpreter_.interrupted()) {
            // Stopped: the rest of the script is not run.
            if (outcome.traceback.empty())
                outcome.traceback = "KeyboardInterrupt\n";
            return report(outcome, Delivery::WithReply);
        }
        // An exception does not end the script; the next statement still runs. Only the last
        // statement's text can wait for the reply, as a later one would overwrite it.
        report(outcome, scanner.atEnd() ? Delivery::WithReply : Delivery::Now);
        if (statement->pauses && outcome.traceback.empty())
            return map_.setPauseOffset(scanner.position());
    }
}

void MapServer::execQuery(std::string_view text)
{
    const std::string statement = withoutComments(text);
    // Like a call's, a query's answer is read as a value, which a warning would spoil.
    if (!trim(statement).empty() && checkReady())
        report(interpreter_.run(statement, Interpreter::Warnings::Dropped), Delivery::WithReply);
}

// The reply stays empty when Python is not ready or the statement raises; the traceback is
// dropped.
void MapServer::execCall(const std::string& statement)
{
    if (statement.empty() || !interpreter_.ready())
        return;
    const Interpreter::Outcome outcome = interpreter_.run(statement, Interpreter::Warnings::Dropped);
    if (!outcome.output)
        consoleOut("!execCall error\n");
    else if (outcome.traceback.empty())
        deliver(*outcome.output, false, Delivery::WithReply);
}

void MapServer::sendHistory()
{
    if (setup_.consoleOut) {
        setup_.consoleOut("?Retrieve History Buffer (head: " + std::to_string(history_.head()) +
                          "  tail: " + std::to_string(history_.tail()) + ")");
    }
    map_.setText(history_.block());
}

void MapServer::sendOutput()
{
    const ScopedValue continues(continues_, true);
    deliver(output_.take(OutputPipe::Cut::WholeLines), false, Delivery::WithReply);
}

bool MapServer::checkReady()
{
    if (!interpreter_.ready())
        reportError("Failed to prime Python\n", Delivery::WithReply);
    return interpreter_.ready();
}

void MapServer::report(const Interpreter::Outcome& outcome, Delivery delivery)
{
    const bool raised = !outcome.traceback.empty();
    // Output comes before its traceback. The map holds one text at a time, so the output has to be
    // handed over first when an error follows.
    if (outcome.output)
        deliver(*outcome.output, false, raised ? Delivery::Now : delivery);
    else if (!raised)
        consoleOut("!Requested variable not defined during evaluation of script.\n");
    if (raised)
        reportError(outcome.traceback, delivery);
}

void MapServer::reportError(std::string_view lines, Delivery delivery)
{
    for (const std::string_view line : splitLines(lines))
        consoleOut(std::string("!").append(line).append("\n"));
    deliver(lines, true, delivery);
}

// Empty text leaves the map untouched. Of a long text, each piece but the last is handed over at
// once, and with `WithReply` the last stays in the map for `serve` to signal.
void MapServer::deliver(std::string_view text, bool isError, Delivery delivery)
{
    // A zero byte would end the text in the map.
    const std::string whole = replaceAll(text, std::string_view("\0", 1), "\\x00");
    for (std::string_view rest = whole; !rest.empty();) {
        const std::string_view piece = firstPiece(rest);
        rest.remove_prefix(piece.size());
        map_.setText(piece);
        map_.set(MapFlag::Error, isError);
        map_.set(MapFlag::Unfinished, !rest.empty());
        map_.set(MapFlag::Continued, continues_ && !isError);
        if (!rest.empty() || delivery == Delivery::Now)
            handOver();
    }
}

// The caller holds the mutex, and keeps it through the wait for the client.
void MapServer::handOver()
{
    map_.set(MapFlag::More);
    map_.replyEvent.set();
    // The pipe is read meanwhile: while a statement runs, descriptor 2 of the workbench is the pipe too, and its
    // window's thread, writing there as Qt does with a warning, would wait on this thread, which waits on it.
    while (!map_.requestEvent.wait(forwardInterval))
        output_.collect();
    // If nothing more follows, the final reply must be empty rather than repeat this text and its
    // flags.
    map_.setText({});
    map_.set(MapFlag::Error, false);
    map_.set(MapFlag::Unfinished, false);
    map_.set(MapFlag::Continued, false);
}

void MapServer::consoleOut(std::string_view text)
{
    if (setup_.consoleOut)
        setup_.consoleOut(text);
    else
        history_.append(text);
}

} // namespace tavrik
