#pragma once

// Text inside the program is UTF-8. Nothing here depends on the locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The length of the valid UTF-8 sequence at `position` (1 for ASCII); 0 for a stray byte or the end of the text.
std::size_t utf8SequenceLength(std::string_view text, std::size_t position);
bool isValidUtf8(std::string_view text);

/// The code point at `position`, which moves past it. A stray byte is read as Windows-1252.
char32_t decodeUtf8(std::string_view text, std::size_t& position);
void appendUtf8(std::string& text, char32_t codePoint);
std::u32string toCodePoints(std::string_view text);
std::string fromCodePoints(std::u32string_view codePoints);

/// The byte position of the character after, or before, the boundary at `position`.
std::size_t nextCharacter(std::string_view text, std::size_t position);
std::size_t previousCharacter(std::string_view text, std::size_t position);
std::size_t characterCount(std::string_view text);
std::string_view firstCharacters(std::string_view text, std::size_t count);

char32_t windows1252Character(unsigned char byte);
std::string fromWindows1252(std::string_view bytes);
/// Nothing when a character has no place in the code page.
std::optional<std::string> toWindows1252(std::string_view text);

/// UTF-16 of either byte order, without its byte-order mark; nothing for an odd length or a lone surrogate.
std::optional<std::string> fromUtf16(std::string_view bytes, bool bigEndian);
std::string toUtf16(std::string_view text, bool bigEndian);
/// The same for UTF-32; nothing for a length that is no multiple of four or a value that is no character.
std::optional<std::string> fromUtf32(std::string_view bytes, bool bigEndian);
std::string toUtf32(std::string_view text, bool bigEndian);

/// Outside bytes as text: without a byte-order mark, in UTF-16 after the mark of UTF-16, and read as Windows-1252
/// unless they are valid UTF-8.
std::string decodeText(std::string bytes);

/// How decodeText reads a file, so that the text can be written back as the file was. The UTF-16 and UTF-32 forms
/// have their byte-order mark.
enum class TextEncoding {
    Utf8,
    Utf8WithMark,
    Windows1252,
    Utf16LittleEndian,
    Utf16BigEndian,
    Utf32LittleEndian,
    Utf32BigEndian
};
/// UTF-16 or UTF-32.
bool isWideEncoding(TextEncoding encoding);
TextEncoding encodingOf(std::string_view bytes);
/// The same as decodeText, for bytes whose encoding is known.
std::string decodeText(std::string bytes, TextEncoding encoding);
/// The text as bytes of that encoding; nothing when a character has no place in it.
std::optional<std::string> encodeText(std::string_view text, TextEncoding encoding);
/// The name that messages give the encoding, such as "UTF-16 (little-endian)".
std::string_view encodingName(TextEncoding encoding);

/// The line end at `position`, where one begins: "\r\n", "\n" or "\r".
std::string_view lineEndAt(std::string_view text, std::size_t position);
/// The line end that the text's first line has; nothing when it has none.
std::optional<std::string_view> firstLineEnd(std::string_view text);

/// How a text file was written, so that it is saved back alike: its encoding with its byte-order mark, and the end of
/// its lines.
struct TextForm {
    TextEncoding encoding = TextEncoding::Utf8;
    std::string_view lineEnd = "\n";
};

struct FormedText {
    std::string bytes;
    char32_t missing = 0; ///< when the encoding has no place for it, the first such character; the bytes are UTF-8
};
/// The text as bytes of the form's encoding, or of UTF-8 where a character has no place in it. Its lines end as its
/// writer ended them, in the form's line end: a line end inside a quoted value is the value's own.
FormedText formText(std::string_view text, const TextForm& form);

inline constexpr std::string_view whiteSpace = " \t\r\n\v\f";

/// The bytes that may open a UTF-8 file to say that it is one.
inline constexpr std::string_view utf8ByteOrderMark = "\xEF\xBB\xBF";
inline constexpr std::string_view utf16LittleEndianMark = "\xFF\xFE";
inline constexpr std::string_view utf16BigEndianMark = "\xFE\xFF";
inline constexpr std::string_view utf32LittleEndianMark{"\xFF\xFE\0\0", 4};
inline constexpr std::string_view utf32BigEndianMark{"\0\0\xFE\xFF", 4};

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

std::string_view trim(std::string_view text, std::string_view characters = whiteSpace);
std::string_view trimLeft(std::string_view text, std::string_view characters = whiteSpace);
std::string_view trimRight(std::string_view text, std::string_view characters = whiteSpace);

/// The case routines touch ASCII letters only.
std::string toLower(std::string_view text);
std::string toUpper(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
bool endsWithNoCase(std::string_view text, std::string_view suffix);

inline bool contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);

/// The pieces between separators, empty ones included. They point into `text`.
std::vector<std::string_view> split(std::string_view text, char separator);
/// The items of a list in which each item ends with `end`, in the shape that split gives. Where the list holds line
/// breaks, only an `end` that one follows ends an item, so that a list written one item to a line may hold `end`
/// inside its items.
std::vector<std::string_view> splitItems(std::string_view list, char end);
/// The lines without their LF or CR LF; a final line end starts no further line. They point into `text`.
std::vector<std::string_view> splitLines(std::string_view text);

template <typename Texts>
std::string join(const Texts& texts, std::string_view separator)
{
    std::string joined;
    std::string_view between;
    for (const auto& text : texts) {
        joined.append(between).append(text);
        between = separator;
    }
    return joined;
}

/// The number that the whole text spells, blanks around it aside.
std::optional<std::int64_t> parseInt(std::string_view text, int base = 10);
std::optional<double> parseDouble(std::string_view text);

/// The number that the text starts with after blanks; 0 when there is none or it is out of range.
int leadingInt(std::string_view text, int base = 10);
double leadingDouble(std::string_view text);

} // namespace tavrik
