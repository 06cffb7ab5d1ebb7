#pragma once

#include "elements/types.h"

#include <array>
#include <string_view>

namespace tavrik {

/// The classes of the ASCII characters. Bytes from 0x80 up have none.
enum class CharClass : Word {
    Digit = 0x10,
    HexStart = 0x20, ///< digits and "a" to "f"
    Name = 0x40,     ///< letters, digits, "_" and "-"
    NameStart = 0x80,
    Blank = 0x100,
    Upper = 0x200,
    HexPrefix = 0x400,
    Number = 0x800,
    Operator = 0x2000,
    HexDigit = 0x4000,
    Letter = 0x8000,
    Comma = 0x10000,
    Tab = 0x20000,
    LineEnd = 0x40000,
    Space = 0x80000,
    Semicolon = 0x100000,
    Hash = 0x200000,
    WordPart = 0x400000, ///< name characters and both quotes
    Mark = 0x800000,
};

/// For each byte, its CharClass bits and, in the low four bits, its value as a digit.
inline constexpr std::array<Word, 256> charClass = [] {
    using enum CharClass;
    std::array<Word, 256> table{};
    const auto add = [&table](std::string_view members, auto... classes) {
        for (const char c : members)
            table[static_cast<unsigned char>(c)] |= (static_cast<Word>(classes) | ...);
    };
    add("0123456789", Digit, HexStart, HexDigit, Name, Number, WordPart);
    add("abcdefghijklmnopqrstuvwxyz", Letter, Name, NameStart, WordPart);
    add("ABCDEFGHIJKLMNOPQRSTUVWXYZ", Letter, Name, NameStart, WordPart, Upper, Mark);
    add("abcdef", HexStart, HexDigit);
    add("ABCDEF", HexDigit);
    add("_-", Name, WordPart);
    add("_$", NameStart);
    add("\t\n\v\r ", Blank);
    add("xX", HexPrefix);
    add("eE+-.", Number);
    add("+-./<=>", Operator);
    add(",", Comma);
    add("\t", Tab);
    add("\n\r", LineEnd);
    add(" ", Space);
    add(";", Semicolon);
    add("#", Hash);
    add("'\"", WordPart);
    add("!\"#$%&()*+:<>?@^_{|}~", Mark);
    for (const std::string_view digits : {"0123456789abcdef", "0123456789ABCDEF"})
        for (size_t value = 0; value < digits.size(); ++value)
            add(digits.substr(value, 1), value);
    return table;
}();

constexpr bool hasClass(char c, CharClass wanted)
{
    return (charClass[static_cast<unsigned char>(c)] & static_cast<Word>(wanted)) != 0;
}

/// The value of a decimal or hexadecimal digit, 0 for any other character.
constexpr int digitValue(char c)
{
    return static_cast<int>(charClass[static_cast<unsigned char>(c)] & 0xF);
}

/// The leading characters of a text that have a class.
constexpr std::string_view leadingRun(std::string_view text, CharClass wanted)
{
    size_t length = 0;
    while (length < text.size() && hasClass(text[length], wanted))
        ++length;
    return text.substr(0, length);
}

} // namespace tavrik
