#include "elements/messages.h"

#include <mutex>
#include <string>
#include <utility>

namespace tavrik {

namespace {

std::recursive_mutex printerMutex;
MessageSink messageSink;
bool lastClassed = false;

MsgClass classOf(std::string_view message)
{
    return message.starts_with('!')   ? MsgClass::Error
           : message.starts_with(';') ? MsgClass::Remark
           : message.starts_with('?') ? MsgClass::Notice
                                      : MsgClass::Plain;
}

} // namespace

void printOut(std::string_view message)
{
    const MsgClass msgClass = classOf(message);
    printAs(msgClass, message.substr(msgClass == MsgClass::Plain ? 0 : 1));
}

void printLine(std::string_view message)
{
    printOut(message.ends_with('\n') ? std::string(message) : std::string(message) + '\n');
}

void printAs(MsgClass msgClass, std::string_view text)
{
    const std::lock_guard lock(printerMutex);
    const bool classed = msgClass != MsgClass::Plain;
    std::string shown = std::exchange(lastClassed, classed) && !classed ? "\n" : "";
    shown += text;
    std::erase(shown, '\r');
    if (messageSink)
        messageSink(msgClass, shown);
    else
        fmt::print(stderr, "{}", shown);
}

MessageSink setMessageSink(MessageSink sink)
{
    const std::lock_guard lock(printerMutex);
    lastClassed = false;
    return std::exchange(messageSink, std::move(sink));
}

} // namespace tavrik
