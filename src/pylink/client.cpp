/*
 * Sends statements to an interpreter over its channel and turns what comes back into pane output,
 * messages or returned text. Scripts go through runScriptOn, which alternates a stretch of the
 * script with the operations it queued; questions go through ask, which collects output and
 * traceback apart. Both paths call catchUp, take a primed channel and exchange through
 * exchangeOrRestart. Nested runs share pythonLink().runs, which holds their depth and whether the
 * chain was stopped.
 */
#include "pylink/client.h"

#include "elements/messages.h"
#include "platform/files.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "pylink/interpreters.h"
#include "pylink/line_queue.h"
#include "pylink/link.h"
#include "pylink/python_link.h"
#include "runner/ring_log.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

// A piece of output is compared with this as a whole, so one that merely contains the word is
// shown like any other.
constexpr std::string_view couldNotProcess = "vqzt_exec";
constexpr std::size_t quotedRequestLength = 100;

void printTraceback(int index, std::string_view text)
{
    const std::size_t noModule = text.find("NameError: name 'tr' is not defined");
    if (index == embeddedInterpreter || noModule == std::string_view::npos)
        return printAs(MsgClass::Error, text);
    printOutf("!%sError: Try 'import tavrik as tr', else tavrik.pyd is missing from 'site-packages'.\n",
              text.substr(0, noModule));
}

void printCouldNotProcess(int index, std::string_view script)
{
    if (index == embeddedInterpreter)
        printOutf("!A could-not-process error was returned: %s.\n", firstCharacters(script, quotedRequestLength));
    else
        printOut("!Bridge returned a could-not-process error.\n");
}

void catchUp()
{
    RunsInProgress& runs = pythonLink().runs;
    if (runs.catchingUp)
        return;
    // A statement sent from within beforeStatement comes back to catchUp, and this flag makes it
    // return at once instead of starting another round.
    const ScopedValue busy(runs.catchingUp, true);
    shell().beforeStatement();
}

/// An exchange that the user broke off with Restart in the busy bar restarts the interpreter.
bool exchangeOrRestart(int index, Channel& channel, const Channel::Request& request, const Channel::TextHandler& onText)
{
    if (channel.exchange(request, onText))
        return true;
    if (channel.takeRestartRequest()) {
        printOutf("?Restart Python: %s.\n", interpreterName(index));
        restartInterpreter(index);
    }
    // The broken-off statement isn't sent again after the restart, so the caller gets a failure
    // either way.
    return false;
}

/// Runs the script up to its first pause point, and leaves the rest of it in `script`.
RunStatus runStretch(int index, std::string_view& script, const RunTarget& run, const RunOptions& options)
{
    catchUp();
    RunStatus status = RunStatus::Ok;
    // Held as a shared pointer for the length of the exchange: restarting a bridge drops the
    // link's own pointer to this channel while the exchange is still being handled.
    const auto channel = primedChannel(index);
    // Output comes in pieces as it is printed; once the Report could not take one, the rest follows it to the Trace,
    // so that what was printed stays in its order.
    Pane target = run.output == RunOutput::Report ? Pane::Report : Pane::Trace;
    const auto show = [&](std::string_view text, bool isError) {
        if (isError) {
            printTraceback(index, text);
        } else if (text == couldNotProcess) {
            printCouldNotProcess(index, script);
        } else {
            target = shell().showRunOutput(target, text, channel->map().has(MapFlag::Continued));
            return;
        }
        status = RunStatus::PythonError;
    };
    if (!channel || !exchangeOrRestart(index, *channel,
                                       {.op = MapOp::Run,
                                        .text = script,
                                        .echo = options.echo == Echo::On,
                                        .source = options.sourceName,
                                        .run = &run},
                                       show))
        return RunStatus::NoAnswer;
    // Without a pause offset the whole rest counts as done, and the clamp keeps a larger offset
    // from cutting past the end: of 50 bytes, an offset of 20 leaves 30, and 60 or none leaves
    // nothing.
    script.remove_prefix(std::min(channel->map().pauseOffset().value_or(script.size()), script.size()));
    return status;
}

struct Answer {
    std::string text;
    std::string traceback;
    bool failed = false;
};

// A failure with an empty traceback means that no full answer came. Text printed before a failure
// is dropped.
Answer ask(int index, MapOp op, std::string_view statement, const std::function<void()>* whileWaiting = nullptr)
{
    catchUp();
    Answer answer;
    const auto collect = [&](std::string_view text, bool isError) {
        (isError ? answer.traceback : answer.text) += text;
    };
    const auto channel = primedChannel(index);
    answer.failed =
        !channel ||
        !exchangeOrRestart(index, *channel, {.op = op, .text = statement, .whileWaiting = whileWaiting}, collect) ||
        !answer.traceback.empty();
    if (answer.failed)
        answer.text.clear();
    return answer;
}

// Turns each run of line ends into one line feed, so "a\r\n\r\nb" becomes "a\nb". One line feed at
// the very start stays, as do lines that hold only spaces.
std::string withoutBlankLines(std::string_view text)
{
    std::string kept;
    for (char c : text) {
        // Python ends a line there alone; a vertical tab is a blank to it, or a letter in a string.
        if (c == '\r')
            c = '\n';
        if (c != '\n' || !kept.ends_with('\n'))
            kept += c;
    }
    return kept;
}

} // namespace

RunStatus runScriptOn(int index, std::string_view script, const RunOptions& options)
{
    // A script's operations may run another script, such as an Operator that runs itself through tr.gen.panel.
    // Past this depth the whole chain stops, rather than filling the stack or branching on without end.
    constexpr int deepestScripts = 40;
    PythonLink& link = pythonLink();
    RunsInProgress& runs = link.runs;
    // The count is of runs already under way, so 40 nest and the 41st is refused. While the flag
    // is up, further ones are refused without another message.
    if (runs.scripts == deepestScripts && !runs.chainStopped) {
        printOutf("!Scripts have started one another %d deep, as an Operator that runs itself does: the run stops "
                  "here.\n",
                  deepestScripts);
        link.lineQueue.clear();
        runs.chainStopped = true;
    }
    if (runs.chainStopped)
        return RunStatus::PythonError;
    const ScopedValue depth(runs.scripts, runs.scripts + 1);
    const RunTarget& outer = shell().operations().runTarget();
    const RunTarget run{options.output.value_or(outer.output), options.answer.value_or(outer.answer)};
    const std::string copy(script); // an operation may change the caller's text
    std::string_view rest = copy;
    RunStatus status = RunStatus::Ok;
    // The body runs at least once, so even an empty script gets the queued lines run. NoAnswer
    // leaves the rest uncut, so the status has to end the loop then.
    do {
        if (const RunStatus stretch = runStretch(index, rest, run, options); stretch != RunStatus::Ok)
            status = stretch;
        runQueuedLines();
    } while (!rest.empty() && status != RunStatus::NoAnswer && !runs.chainStopped);
    if (runs.chainStopped)
        status = RunStatus::PythonError;
    // The depth is still in scope, so 1 here means the outermost run. Clearing the flag any deeper
    // would let the enclosing runs go on.
    if (runs.scripts == 1)
        runs.chainStopped = false;
    return status;
}

bool scriptChainStopped()
{
    return pythonLink().runs.chainStopped;
}

std::optional<std::string> checkedQueryOn(int index, std::string_view statement,
                                          const std::function<void()>* whileWaiting)
{
    Answer answer = ask(index, MapOp::Query, statement, whileWaiting);
    if (!answer.failed)
        return std::move(answer.text);
    if (!answer.traceback.empty())
        printTraceback(index, answer.traceback);
    return std::nullopt;
}

RunStatus runScript(std::string_view script, const RunOptions& options)
{
    return runScriptOn(currentInterpreter(), script, options);
}

// Asking may itself prime the interpreter, since primedChannel does so when that hasn't been done.
bool isPythonReady()
{
    const auto channel = primedChannel(currentInterpreter());
    return channel && channel->isReady();
}

std::string evalText(std::string_view statement)
{
    return ask(currentInterpreter(), MapOp::Eval, statement).text;
}

std::string evalQuery(std::string_view statement)
{
    return ask(currentInterpreter(), MapOp::Query, statement).text;
}

std::optional<std::string> checkedQuery(std::string_view statement)
{
    return checkedQueryOn(currentInterpreter(), statement);
}

std::optional<std::string> checkedQueryWhile(std::string_view statement, const std::function<void()>& work)
{
    return checkedQueryOn(currentInterpreter(), statement, &work);
}

void runScriptFile(int index, const std::string& path)
{
    if (const auto script = readTextFile(path))
        runScriptOn(index, withoutBlankLines(*script));
}

// This goes past catchUp and exchangeOrRestart, so a broken-off exchange gives an empty history
// here and no restart.
std::vector<std::string> fetchHistory(int index)
{
    const auto channel = primedChannel(index);
    if (!channel || !channel->exchange({MapOp::History}, {}))
        return {};
    return RingLog::fromBlock(channel->map().data()).lines();
}

} // namespace tavrik
