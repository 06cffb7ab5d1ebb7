/*
 * Recognises the encoding of a file's bytes, turns them into UTF-8 text and writes text back in
 * the same form. encodingOf tries the byte-order marks, then UTF-8, and settles for Windows-1252,
 * which has a character for each byte; decodeText and encodeText then convert by that answer.
 * Below them lie the UTF-8 primitives, with one shared rule: a byte that begins no valid sequence
 * is a character by itself, read as Windows-1252. So decoding, counting and stepping agree on
 * where characters begin, even in damaged text. formText puts the writing side together and
 * reports a character that the encoding lacks.
 */
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace tavrik {

namespace {

/// Windows-1252 differs from Latin-1 only in the 32 bytes from 0x80.
constexpr unsigned char firstSpecialByte = 0x80;
// Indexed by the byte less 0x80. The five bytes without a character of their own, such as 0x81,
// stand for the code point of the same number, so each byte can be read and written back
// unchanged.
constexpr std::array<char32_t, 32> specialCharacters = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t replacementCharacter = 0xFFFD;
constexpr std::size_t longestSequence = 4;

bool isContinuation(char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Leaves out the surrogates, U+D800 to U+DFFF, which belong to UTF-16 and may not appear in UTF-8
// or UTF-32.
bool isScalarValue(char32_t codePoint)
{
    return codePoint < 0xD800 || (codePoint > 0xDFFF && codePoint <= 0x10FFFF);
}

std::size_t encodedLength(char32_t codePoint)
{
    return codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
}

// For sequences of two to four bytes already checked; the mask would cut a bit off an ASCII byte.
// For 0xE2 0x82 0xAC it is 0x0F, and the value grows from 2 to 0x82 to 0x20AC.
char32_t sequenceValue(std::string_view sequence)
{
    char32_t value = static_cast<unsigned char>(sequence[0]) & (0x7F >> sequence.size());
    for (char byte : sequence.substr(1))
        value = value << 6 | (byte & 0x3F);
    return value;
}

} // namespace

// The length of the valid sequence that begins at `position`, or 0 at the end of the text and for
// anything invalid. Callers use the 0 to tell a stray byte from a character.
std::size_t utf8SequenceLength(std::string_view text, std::size_t position)
{
    if (position >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80)
        return 1;
    // Continuation bytes, 0x80 to 0xBF, and bytes from 0xF8 cannot lead a sequence and give 0.
    const std::size_t length = lead >= 0xF8 ? 0 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    const std::string_view sequence = text.substr(position, length);
    // The order counts: the size is checked before `begin() + 1` is formed, and a sequence cut off
    // by the end of the text stops here.
    if (length == 0 || sequence.size() < length || !std::all_of(sequence.begin() + 1, sequence.end(), isContinuation))
        return 0;
    const char32_t value = sequenceValue(sequence);
    // Comparing lengths refuses overlong forms: 0xC0 0x80 has the value 0, which takes one byte,
    // not two. Surrogates and values above U+10FFFF fail the first test.
    return isScalarValue(value) && encodedLength(value) == length ? length : 0;
}

/// Whether the eight bytes from `position` are all ASCII.
bool isAsciiWord(std::string_view text, std::size_t position)
{
    // The caller must have eight bytes left from `position`. memcpy reads them at any alignment,
    // and since the mask is the same in each byte, the machine's byte order does not matter.
    constexpr std::uint64_t highBits = 0x8080808080808080;
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + position, sizeof word);
    return (word & highBits) == 0;
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t position = 0; position < text.size();) {
        // Most text is ASCII; it is checked a word at a time.
        while (text.size() - position >= sizeof(std::uint64_t) && isAsciiWord(text, position))
            position += sizeof(std::uint64_t);
        // The loop above may have used up the text, and the next line would then read past its
        // end.
        if (position == text.size())
            break;
        const std::size_t length =
            static_cast<unsigned char>(text[position]) < 0x80 ? 1 : utf8SequenceLength(text, position);
        if (length == 0)
            return false;
        position += length;
    }
    return true;
}

// Reads one character and moves `position` past it. At the end it returns 0 and stays; before it,
// it moves by at least one byte, which is what ends the loops of its callers.
char32_t decodeUtf8(std::string_view text, std::size_t& position)
{
    if (position >= text.size())
        return 0;
    const std::size_t length = utf8SequenceLength(text, position);
    // ASCII and stray bytes share this path, as Windows-1252 agrees with ASCII below 0x80. A stray
    // 0x80 is read as U+20AC.
    if (length <= 1)
        return windows1252Character(static_cast<unsigned char>(text[position++]));
    position += length;
    return sequenceValue(text.substr(position - length, length));
}

void appendUtf8(std::string& text, char32_t codePoint)
{
    // Keeps the result valid UTF-8 whatever number is passed in, at the price of the original
    // value.
    if (!isScalarValue(codePoint))
        codePoint = replacementCharacter;
    const std::size_t length = encodedLength(codePoint);
    // Only the low byte survives the cast: 0xFF00 shifted by 2, 3 or 4 leaves 0xC0, 0xE0 or 0xF0.
    // U+20AC thus begins with 0xE0 | 2, and 0x82 and 0xAC follow from the loop.
    const unsigned leadBits = length == 1 ? 0 : 0xFF00U >> length;
    text += static_cast<char>(leadBits | codePoint >> 6 * (length - 1));
    for (std::size_t left = length - 1; left > 0; --left)
        text += static_cast<char>(0x80 | (codePoint >> 6 * (left - 1) & 0x3F));
}

std::u32string toCodePoints(std::string_view text)
{
    std::u32string codePoints;
    for (std::size_t position = 0; position < text.size();)
        codePoints += decodeUtf8(text, position);
    return codePoints;
}

std::string fromCodePoints(std::u32string_view codePoints)
{
    std::string text;
    for (char32_t codePoint : codePoints)
        appendUtf8(text, codePoint);
    return text;
}

// A stray byte counts as a step of one, as in decodeUtf8. The result never passes the end, so
// stepping on from there stays there.
std::size_t nextCharacter(std::string_view text, std::size_t position)
{
    return std::min(text.size(), position + std::max<std::size_t>(1, utf8SequenceLength(text, position)));
}

std::size_t previousCharacter(std::string_view text, std::size_t position)
{
    // Looks for a sequence that ends exactly at `position`. After 0xE2 0x82 0xAC a length of 2
    // starts on a continuation byte and fails, and 3 fits. The bound by `position` keeps the
    // search within the text.
    for (std::size_t length = 2; length <= std::min(longestSequence, position); ++length)
        if (utf8SequenceLength(text, position - length) == length)
            return position - length;
    // An ASCII character or a stray byte lies before, one byte either way; the start of the text
    // stays where it is.
    return position == 0 ? 0 : position - 1;
}

std::size_t characterCount(std::string_view text)
{
    // In pure ASCII each byte is a character, so the slower walk is left to other text.
    if (std::all_of(text.begin(), text.end(), [](unsigned char byte) { return byte < 0x80; }))
        return text.size();
    std::size_t count = 0;
    for (std::size_t position = 0; position < text.size(); position = nextCharacter(text, position))
        ++count;
    return count;
}

// The view shares the memory of `text` and ends on a character boundary; a count larger than the
// text has gives all of it.
std::string_view firstCharacters(std::string_view text, std::size_t count)
{
    std::size_t end = 0;
    for (; count > 0 && end < text.size(); --count)
        end = nextCharacter(text, end);
    return text.substr(0, end);
}

char32_t windows1252Character(unsigned char byte)
{
    // One comparison covers both sides: below 0x80 the difference is negative and wraps to a huge
    // index, and from 0xA0 it is 32 or more. Such bytes are their own code point.
    const auto index = static_cast<std::size_t>(byte - firstSpecialByte);
    return index < specialCharacters.size() ? specialCharacters[index] : byte;
}

std::string fromWindows1252(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (char byte : bytes)
        appendUtf8(text, windows1252Character(static_cast<unsigned char>(byte)));
    return text;
}

std::optional<std::string> toWindows1252(std::string_view text)
{
    std::string bytes;
    for (char32_t codePoint : toCodePoints(text)) {
        const auto* special = std::find(specialCharacters.begin(), specialCharacters.end(), codePoint);
        if (special != specialCharacters.end())
            bytes += static_cast<char>(firstSpecialByte + (special - specialCharacters.begin()));
        else if (windows1252Character(static_cast<unsigned char>(codePoint)) == codePoint)
            bytes += static_cast<char>(codePoint);
        else
            return std::nullopt;
    }
    return bytes;
}

// Strict: an odd number of bytes or a surrogate without its partner refuses the whole input. A
// byte-order mark is not removed here; decodeText does that.
std::optional<std::string> fromUtf16(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
    };
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); at += 2) {
        char32_t value = unit(at);
        if (value >= 0xDC00 && value <= 0xDFFF)
            return std::nullopt;
        if (value >= 0xD800 && value <= 0xDBFF) {
            at += 2;
            // A high surrogate at the very end gets 0 for its partner, which the next test
            // refuses.
            const char32_t low = at < bytes.size() ? unit(at) : 0;
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            // Each half carries ten bits: 0xD83D and 0xDE00 give 0x3D << 10 | 0x200 = 0xF600, and
            // with 0x10000 added U+1F600.
            value = 0x10000 + ((value - 0xD800) << 10 | (low - 0xDC00));
        }
        appendUtf8(text, value);
    }
    return text;
}

std::string toUtf16(std::string_view text, bool bigEndian)
{
    std::string bytes;
    // Enough for any text: two bytes of output for each byte of UTF-8 covers ASCII, the costliest
    // case, and longer sequences need less.
    bytes.reserve(text.size() * 2);
    const auto append = [&](char32_t unit) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };
    for (const char32_t codePoint : toCodePoints(text)) {
        if (codePoint < 0x10000) {
            append(codePoint);
        } else {
            // The split that fromUtf16 undoes: U+1F600 leaves 0xF600, whose upper bits 0x3D give
            // 0xD83D and lower bits 0x200 give 0xDE00.
            append(0xD800 + ((codePoint - 0x10000) >> 10));
            append(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

std::optional<std::string> fromUtf32(std::string_view bytes, bool bigEndian)
{
    if (bytes.size() % 4 != 0)
        return std::nullopt;
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size(); at += 4) {
        char32_t value = 0;
        for (int byte = 0; byte < 4; ++byte)
            value = value << 8 |
                    static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(bigEndian ? byte : 3 - byte)]);
        // Refused here, because appendUtf8 would quietly put U+FFFD in its place and wrong bytes
        // would pass for UTF-32.
        if (!isScalarValue(value))
            return std::nullopt;
        appendUtf8(text, value);
    }
    return text;
}

std::string toUtf32(std::string_view text, bool bigEndian)
{
    std::string bytes;
    bytes.reserve(text.size() * 4);
    for (const char32_t codePoint : toCodePoints(text)) {
        for (int byte = 0; byte < 4; ++byte)
            bytes += static_cast<char>(codePoint >> (8 * (bigEndian ? 3 - byte : byte)) & 0xFF);
    }
    return bytes;
}

namespace {

/// The forms of Unicode that a byte-order mark announces. UTF-32's little-endian mark begins with UTF-16's, and is
/// looked for first.
struct WideForm {
    TextEncoding encoding;
    std::string_view mark;
    std::optional<std::string> (*decode)(std::string_view, bool);
    std::string (*encode)(std::string_view, bool);
    bool bigEndian;
};
constexpr WideForm wideForms[] = {
    {TextEncoding::Utf32LittleEndian, utf32LittleEndianMark, fromUtf32, toUtf32, false},
    {TextEncoding::Utf32BigEndian, utf32BigEndianMark, fromUtf32, toUtf32, true},
    {TextEncoding::Utf16LittleEndian, utf16LittleEndianMark, fromUtf16, toUtf16, false},
    {TextEncoding::Utf16BigEndian, utf16BigEndianMark, fromUtf16, toUtf16, true},
};

// Null stands for the encodings that are not wide, UTF-8 with or without its mark and
// Windows-1252; callers branch on that.
const WideForm* wideFormOf(TextEncoding encoding)
{
    const auto* form = std::find_if(std::begin(wideForms), std::end(wideForms),
                                    [encoding](const WideForm& each) { return each.encoding == encoding; });
    return form == std::end(wideForms) ? nullptr : form;
}

/// The form that a byte-order mark announces, when the rest reads as such.
std::optional<TextEncoding> wideEncodingOf(std::string_view bytes)
{
    for (const WideForm& form : wideForms) {
        // The first mark that fits decides. If the rest does not decode, no later form is tried
        // and encodingOf goes on to its other candidates.
        if (bytes.starts_with(form.mark))
            return form.decode(bytes.substr(form.mark.size()), form.bigEndian) ? std::optional(form.encoding)
                                                                               : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

bool isWideEncoding(TextEncoding encoding)
{
    return wideFormOf(encoding) != nullptr;
}

TextEncoding encodingOf(std::string_view bytes)
{
    if (const auto wide = wideEncodingOf(bytes))
        return *wide;
    // The mark is set aside before the check, and only tells the two UTF-8 forms apart once the
    // rest has proved valid.
    const bool marked = bytes.starts_with(utf8ByteOrderMark);
    if (!isValidUtf8(marked ? bytes.substr(utf8ByteOrderMark.size()) : bytes))
        return TextEncoding::Windows1252;
    return marked ? TextEncoding::Utf8WithMark : TextEncoding::Utf8;
}

// Nothing is returned only for Windows-1252, when it lacks a character. The marked forms get their
// mark back, so that decodeText recognises and removes it.
std::optional<std::string> encodeText(std::string_view text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8WithMark:
        return std::string(utf8ByteOrderMark).append(text);
    case TextEncoding::Windows1252:
        return toWindows1252(text);
    case TextEncoding::Utf8:
        break;
    default:
        if (const WideForm* form = wideFormOf(encoding))
            return std::string(form->mark).append(form->encode(text, form->bigEndian));
    }
    return std::string(text);
}

std::string decodeText(std::string bytes)
{
    // Found in a statement of its own: within the call below, the move could empty `bytes` before
    // they were examined.
    const TextEncoding encoding = encodingOf(bytes);
    return decodeText(std::move(bytes), encoding);
}

std::string decodeText(std::string bytes, TextEncoding encoding)
{
    if (const WideForm* form = wideFormOf(encoding)) {
        // The mark is optional, as the encoding may have been chosen by the caller and not found
        // from it.
        const std::size_t mark = bytes.starts_with(form->mark) ? form->mark.size() : 0;
        if (auto text = form->decode(std::string_view(bytes).substr(mark), form->bigEndian))
            return std::move(*text);
        // Bytes that are not valid in the wide form are still shown, mark included, with one
        // character for each byte.
        return fromWindows1252(bytes);
    }
    if (bytes.starts_with(utf8ByteOrderMark))
        bytes.erase(0, utf8ByteOrderMark.size());
    // For the UTF-8 forms the bytes are handed back unchecked; a caller that names the encoding
    // itself answers for their validity.
    return encoding == TextEncoding::Windows1252 ? fromWindows1252(bytes) : std::move(bytes);
}

} // namespace tavrik

namespace tavrik {

// The names leave out the byte order, so both forms of UTF-16 read alike and the name does not
// lead back to the encoding.
std::string_view encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf8WithMark:
        return "UTF-8 with a byte-order mark";
    case TextEncoding::Windows1252:
        return "Windows-1252";
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian:
        return "UTF-16";
    case TextEncoding::Utf32LittleEndian:
    case TextEncoding::Utf32BigEndian:
        return "UTF-32";
    }
    return "UTF-8";
}

// `position` must be that of a "\r" or "\n" within the text, since whatever is not a line feed is
// reported as "\r". The result views a literal and does not depend on `text`.
std::string_view lineEndAt(std::string_view text, std::size_t position)
{
    return text.substr(position).starts_with("\r\n") ? "\r\n" : text[position] == '\n' ? "\n" : "\r";
}

std::optional<std::string_view> firstLineEnd(std::string_view text)
{
    // Stops at whichever comes first; lineEndAt then tells "\r\n" from a lone "\r".
    const std::size_t end = text.find_first_of("\r\n");
    return end == std::string_view::npos ? std::nullopt : std::optional(lineEndAt(text, end));
}

FormedText formText(std::string_view text, const TextForm& form)
{
    if (auto bytes = encodeText(text, form.encoding))
        return {std::move(*bytes)};
    // Only a code page lacks characters; the first that it lacks tells the user why the file changes.
    for (std::size_t position = 0; position < text.size();) {
        // decodeUtf8 moves `position`, so the bytes of this one character lie between `start` and
        // it, ready to be encoded alone.
        const std::size_t start = position;
        const char32_t character = decodeUtf8(text, position);
        if (!encodeText(text.substr(start, position - start), form.encoding))
            return {std::string(text), character};
    }
    return {std::string(text)};
}

} // namespace tavrik
