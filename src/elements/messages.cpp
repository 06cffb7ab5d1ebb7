#include "elements/messages.h"

#include <mutex>
#include <string>
#include <utility>

namespace tavrik {

namespace {

// printOut is the one door for messages from every floor and thread of the run: the sink that the frame installs at
// the start, and where the message stream stands, are the run's.
std::recursive_mutex printerMutex;
MessageSink messageSink;
bool lineOpen = false;  ///< The last message was a piece, which this one continues.
bool breakOwed = false; ///< The last message was classed and ended its line itself: a plain one starts a line further.

MsgClass classOf(std::string_view message)
{
    return message.starts_with('!')   ? MsgClass::Error
           : message.starts_with(';') ? MsgClass::Remark
           : message.starts_with('?') ? MsgClass::Notice
                                      : MsgClass::Plain;
}

enum class Ending { Line, Open };

void print(MsgClass msgClass, std::string_view text, Ending ending)
{
    const std::lock_guard lock(printerMutex);
    const bool classed = msgClass != MsgClass::Plain;
    std::string shown = !classed && breakOwed ? "\n" : "";
    shown += text;
    std::erase(shown, '\r');
    const bool ownLineEnd = shown.ends_with('\n');
    // An empty message only ends the line that a piece left open.
    if (ending == Ending::Line && !ownLineEnd && (lineOpen || !shown.empty()))
        shown += '\n';
    if (shown.empty())
        return;
    breakOwed = classed && ownLineEnd;
    lineOpen = !shown.ends_with('\n');
    if (messageSink)
        messageSink(msgClass, shown);
    else
        fmt::print(stderr, "{}", shown);
}

void printClassed(std::string_view message, Ending ending)
{
    const MsgClass msgClass = classOf(message);
    print(msgClass, message.substr(msgClass == MsgClass::Plain ? 0 : 1), ending);
}

} // namespace

void printOut(std::string_view message)
{
    printClassed(message, Ending::Line);
}

void printPiece(std::string_view message)
{
    printClassed(message, Ending::Open);
}

void printAs(MsgClass msgClass, std::string_view text)
{
    print(msgClass, text, Ending::Line);
}

MessageSink setMessageSink(MessageSink sink)
{
    const std::lock_guard lock(printerMutex);
    lineOpen = breakOwed = false;
    return std::exchange(messageSink, std::move(sink));
}

} // namespace tavrik
