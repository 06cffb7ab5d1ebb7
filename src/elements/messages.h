#pragma once

#include <fmt/printf.h>

#include <functional>
#include <string_view>

namespace tavrik {

/// The class of a message, given by its first character, which is not shown.
enum class MsgClass {
    Plain,  ///< black
    Error,  ///< "!", red
    Remark, ///< ";", green: remarks and echoes of generated code
    Notice, ///< "?", blue
};

/// Prints a message into Trace. Every message ends its line, whether or not its text does, so that the next one
/// starts on a line of its own. A plain message that follows a classed one which ended its line itself starts one
/// line further down.
void printOut(std::string_view message);

template <typename... Arguments>
void printOutf(std::string_view format, const Arguments&... arguments)
{
    printOut(fmt::sprintf(format, arguments...));
}

/// The same as `printOut`, for callers that want to say that the message ends its line.
inline void printLine(std::string_view message)
{
    printOut(message);
}

template <typename... Arguments>
void printLinef(std::string_view format, const Arguments&... arguments)
{
    printOut(fmt::sprintf(format, arguments...));
}

/// Prints the first part of a line, such as a heading, that the next message continues, whatever its class.
void printPiece(std::string_view message);

/// Prints a text that may itself begin with a class character.
void printAs(MsgClass msgClass, std::string_view text);

/// Receives every message, without its class character and carriage returns, on the thread that printed it.
using MessageSink = std::function<void(MsgClass, std::string_view text)>;

/// Installs the sink and returns the one it replaces. Without a sink, messages go to the standard error stream.
MessageSink setMessageSink(MessageSink sink);

} // namespace tavrik
