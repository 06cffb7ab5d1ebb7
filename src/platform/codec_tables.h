#pragma once

// The tables of the codecs in which a Python source may be written, made by the build from the embedded Python's own
// codecs, so that a file reads here as that Python reads it.

#include <cstdint>
#include <span>
#include <string_view>

namespace tavrik::codec_tables {

enum class Kind {
    SingleByte, ///< one byte a character, by a table of 256
    MultiByte,  ///< sequences of one to four bytes, without state
    Converter,  ///< escape sequences switch character sets; the system's converter of that name reads them
    Hz,         ///< "~{" and "~}" switch between ASCII and GB 2312 of seven bits
};

/// A byte sequence, its bytes as one big-endian number, and the one or two characters that it stands for.
struct Sequence {
    std::uint32_t bytes;
    std::uint8_t length;
    char32_t first;
    char32_t second; ///< 0 when the sequence stands for one character
};

inline constexpr char32_t noCharacter = 0xFFFFFFFF;

struct Codec {
    std::string_view name;
    Kind kind;
    const char32_t* single;           ///< for each byte its character, or noCharacter
    std::span<const Sequence> decode; ///< ordered by length, then bytes
    std::span<const Sequence> encode; ///< ordered by first, then second character
    std::string_view converter;
};

/// Every name that Python knows a codec by, normalised as Python's lookup normalises one, and the codec's own name.
struct Alias {
    std::string_view alias;
    std::string_view codec;
};

extern const std::span<const Codec> codecs;
extern const std::span<const Alias> aliases; ///< ordered by alias

} // namespace tavrik::codec_tables
