#pragma once

// What the extension module and the workbench say to each other. A call is one connection to the workbench's socket:
//
//     request   WORD A B C TEXT     the numbers in hexadecimal
//     reply     rtn A B C TEXT      the numbers in decimal
//
// A is the first number of the previous reply, B is 0, and C is the size of the last picture. Both sides read the
// numbers as hexadecimal; nothing depends on those of a reply.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrik {

/// The environment variable that holds the socket's path.
inline constexpr char pipeVariable[] = "TAVRIK_PIPE";

inline constexpr std::string_view replyWord = "rtn";
inline constexpr std::size_t maxRequestSize = 0x7fff;

/// The shared memory in which a process passes a picture.
inline std::string bitmapMappingName(int processId)
{
    return "TavrikMappingObject2-" + std::to_string(processId);
}

struct PipeMessage {
    std::string word;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    std::string text;
};

/// A number that is missing counts as 0.
inline PipeMessage parsePipeMessage(std::string_view rest)
{
    constexpr int hexadecimal = 16;
    const auto skip = [&rest](std::size_t count) { rest.remove_prefix(std::min(count, rest.size())); };

    PipeMessage message;
    message.word = rest.substr(0, rest.find_first_of(" \t\n\v\r"));
    skip(message.word.size());
    for (std::uint32_t* number : {&message.a, &message.b, &message.c}) {
        skip(rest.find_first_of("0123456789abcdefABCDEF"));
        skip(std::from_chars(rest.data(), rest.data() + rest.size(), *number, hexadecimal).ptr - rest.data());
    }
    skip(1);
    message.text = rest;
    return message;
}

} // namespace tavrik
