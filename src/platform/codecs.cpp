/*
 * Turns bytes in a named Python codec into UTF-8 text and back. A caller first passes the spelling
 * it has through codecName and hands the result to decodeWith or encodeWith, which compare it
 * literally. Those two treat UTF-8 and UTF-16 directly and send the rest, by the kind in the
 * codec's table entry, to a decoder or encoder for one-byte tables, sequence tables, iconv or HZ.
 * Decoding is all or nothing, and a failed encoding names a character instead of giving bytes.
 * Nothing is kept between calls; the tables are only read.
 */
#include "platform/codecs.h"

#include "platform/codec_tables.h"
#include "platform/text.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

namespace tavrik {

namespace {

using codec_tables::Codec;
using codec_tables::Kind;
using codec_tables::Sequence;

// Compared letter for letter in decodeWith and encodeWith before the tables are searched, so
// "UTF-8" does not match there until codecName has turned it into "utf_8".
constexpr std::string_view utf8Codec = "utf_8";
constexpr std::string_view utf8SigCodec = "utf_8_sig";
constexpr std::string_view utf16LittleEndianCodec = "utf_16_le";
constexpr std::string_view utf16BigEndianCodec = "utf_16_be";

/// Four-byte GB 18030 sequences from this lead byte count the characters above U+FFFF in order.
constexpr unsigned char gbSupplementaryLead = 0x90;
constexpr char32_t firstSupplementary = 0x10000;
constexpr char32_t lastCharacter = 0x10FFFF;

/// As Python's encodings module does: runs of other characters than letters, digits and "." become one "_".
std::string normalised(std::string_view name)
{
    std::string result;
    bool punctuation = false;
    // The unsigned type matters: std::isalnum and std::tolower are undefined for the negative
    // values that a plain char may hold.
    for (const unsigned char c : name) {
        if (std::isalnum(c) || c == '.') {
            // The "_" waits for the next letter, digit or "."; so "-Latin--9-" becomes "latin_9",
            // with nothing at either end.
            if (punctuation && !result.empty())
                result += '_';
            result += static_cast<char>(std::tolower(c));
            punctuation = false;
        } else {
            punctuation = true;
        }
    }
    return result;
}

// Takes the codec's own name, not an alias. The table promises no order by name, hence the linear
// search.
const Codec* findCodec(std::string_view name)
{
    const auto codec = std::ranges::find(codec_tables::codecs, name, &Codec::name);
    return codec == codec_tables::codecs.end() ? nullptr : &*codec;
}

// A binary search, right only while the table stays ordered by alias. The view returned points
// into the table, so it outlives `name`.
std::optional<std::string_view> aliasOf(std::string_view name)
{
    const auto alias = std::ranges::lower_bound(codec_tables::aliases, name, {}, &codec_tables::Alias::alias);
    if (alias == codec_tables::aliases.end() || alias->alias != name)
        return std::nullopt;
    return alias->codec;
}

// Gives the form in which Sequence holds its bytes: 0x81 0x30 becomes 0x8130. Four bytes fill the
// number; with more, the first would be shifted out.
std::uint32_t bigEndian(std::string_view bytes)
{
    std::uint32_t value = 0;
    for (const unsigned char byte : bytes)
        value = value << 8 | byte;
    return value;
}

// The reverse of bigEndian. The length must be given because the number alone does not show
// leading zero bytes; 0x8130 with length 2 gives 0x81, then 0x30.
void appendBigEndian(std::string& bytes, std::uint32_t value, std::size_t length)
{
    for (std::size_t shift = length; shift > 0; --shift)
        bytes += static_cast<char>(value >> 8 * (shift - 1) & 0xFF);
}

// The key is length before bytes, the order of the decode tables. The length also keeps apart
// sequences with equal numbers, such as 0x41 and 0x00 0x41.
const Sequence* findSequence(std::span<const Sequence> table, std::uint8_t length, std::uint32_t bytes)
{
    const auto found = std::ranges::lower_bound(table, std::pair{length, bytes}, {}, [](const Sequence& sequence) {
        return std::pair{sequence.length, sequence.bytes};
    });
    return found != table.end() && found->length == length && found->bytes == bytes ? &*found : nullptr;
}

// Searches the encode tables by their order, first and then second character. A `second` of 0 asks
// for the sequence of `first` alone.
const Sequence* findCharacters(std::span<const Sequence> table, char32_t first, char32_t second)
{
    const auto found = std::ranges::lower_bound(table, std::pair{first, second}, {}, [](const Sequence& sequence) {
        return std::pair{sequence.first, sequence.second};
    });
    return found != table.end() && found->first == first && found->second == second ? &*found : nullptr;
}

/// The linear number of a four-byte GB 18030 sequence.
std::uint32_t gbLinear(std::string_view bytes)
{
    // The caller has checked the four ranges, so no subtraction goes below zero. The digits have
    // the bases 10, 126 and 10 after the lead: 0x94 0x39 0xFC 0x36 gives ((4 * 10 + 9) * 126 +
    // 123) * 10 + 6 = 62976, which is U+1F600 less 0x10000.
    const auto byte = [&bytes](std::size_t index) { return static_cast<unsigned char>(bytes[index]); };
    return ((static_cast<std::uint32_t>(byte(0) - gbSupplementaryLead) * 10 + (byte(1) - 0x30)) * 126 +
            (byte(2) - 0x81)) *
               10 +
           (byte(3) - 0x30);
}

// Nothing for fewer than four bytes, so decodeMulti may pass whatever is left at the end of its
// input.
std::optional<char32_t> gbSupplementary(std::string_view bytes)
{
    if (bytes.size() < 4)
        return std::nullopt;
    const auto in = [](unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; };
    const auto byte = [&bytes](std::size_t index) { return static_cast<unsigned char>(bytes[index]); };
    if (!in(byte(0), gbSupplementaryLead, 0xFE) || !in(byte(1), 0x30, 0x39) || !in(byte(2), 0x81, 0xFE) ||
        !in(byte(3), 0x30, 0x39))
        return std::nullopt;
    // The byte ranges reach further than Unicode does: 0xE3 0x32 0x9A 0x35 is U+10FFFF, and the
    // next sequence, ending in 0x36, is refused here.
    const char32_t character = firstSupplementary + gbLinear(bytes);
    return character <= lastCharacter ? std::optional(character) : std::nullopt;
}

// The reverse of gbLinear, for characters from U+10000. Division yields the last byte first, so
// the bytes are kept and appended in turn: U+1F600 gives 62976, then 6, 123, 9 and 4, written as
// 0x94 0x39 0xFC 0x36.
void appendGbSupplementary(std::string& bytes, char32_t character)
{
    std::uint32_t linear = character - firstSupplementary;
    const char fourth = static_cast<char>(0x30 + linear % 10);
    linear /= 10;
    const char third = static_cast<char>(0x81 + linear % 126);
    linear /= 126;
    const char second = static_cast<char>(0x30 + linear % 10);
    bytes += static_cast<char>(gbSupplementaryLead + linear / 10);
    bytes += second;
    bytes += third;
    bytes += fourth;
}

// One byte without a character refuses the whole input; no part of the text is returned.
std::optional<std::string> decodeSingle(const Codec& codec, std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const unsigned char byte : bytes) {
        const char32_t character = codec.single[byte];
        if (character == codec_tables::noCharacter)
            return std::nullopt;
        appendUtf8(text, character);
    }
    return text;
}

Encoded encodeSingle(const Codec& codec, std::u32string_view characters)
{
    // The codec has a table from byte to character only, so the opposite one is built at each
    // call, with unassigned bytes left out.
    std::vector<std::pair<char32_t, unsigned char>> reverse;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (codec.single[byte] != codec_tables::noCharacter)
            reverse.emplace_back(codec.single[byte], static_cast<unsigned char>(byte));
    }
    // Where two bytes stand for one character, the first is written, as Python does.
    std::ranges::stable_sort(reverse, {}, &std::pair<char32_t, unsigned char>::first);
    std::string bytes;
    bytes.reserve(characters.size());
    for (const char32_t character : characters) {
        // Spares ASCII the search. A codec that gives such a byte another meaning fails the
        // comparison and goes on to the search; the range test must come first, as it keeps the
        // index within the table.
        if (character < 0x80 && codec.single[character] == character) {
            bytes += static_cast<char>(character);
            continue;
        }
        // Among equal characters lower_bound stops at the first, which the stable sort has left as
        // the lowest byte.
        const auto found = std::ranges::lower_bound(reverse, character, {}, &std::pair<char32_t, unsigned char>::first);
        if (found == reverse.end() || found->first != character)
            return {std::nullopt, character};
        bytes += static_cast<char>(found->second);
    }
    return {std::move(bytes)};
}

// At each position the table is asked first; the arithmetic for characters above U+FFFF serves
// gb18030 alone, and only where the table has no answer.
std::optional<std::string> decodeMulti(const Codec& codec, std::string_view bytes)
{
    const bool isGb18030 = codec.name == "gb18030";
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t position = 0; position < bytes.size();) {
        const Sequence* found = nullptr;
        // Tries the shortest sequence first and stops at the first found. The bound on `position +
        // length` keeps a cut-off sequence at the end from being looked up as if it were whole.
        for (std::uint8_t length = 1; length <= 4 && !found && position + length <= bytes.size(); ++length)
            found = findSequence(codec.decode, length, bigEndian(bytes.substr(position, length)));
        if (found) {
            appendUtf8(text, found->first);
            if (found->second != 0)
                appendUtf8(text, found->second);
            position += found->length;
        } else if (const auto high = isGb18030 ? gbSupplementary(bytes.substr(position, 4)) : std::nullopt) {
            appendUtf8(text, *high);
            position += 4;
        } else {
            return std::nullopt;
        }
    }
    return text;
}

Encoded encodeMulti(const Codec& codec, std::u32string_view characters)
{
    const bool isGb18030 = codec.name == "gb18030";
    std::string bytes;
    bytes.reserve(characters.size());
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const char32_t character = characters[index];
        // A pair that the codec writes as one sequence goes first.
        const Sequence* pair =
            index + 1 < characters.size() ? findCharacters(codec.encode, character, characters[index + 1]) : nullptr;
        // A single character is stored with 0 as its second, so the same search serves here.
        const Sequence* found = pair ? pair : findCharacters(codec.encode, character, 0);
        if (found) {
            appendBigEndian(bytes, found->bytes, found->length);
            index += pair ? 1 : 0;
        } else if (isGb18030 && character >= firstSupplementary) {
            // The table is asked before this too, as in decodeMulti, so both directions give its
            // entries precedence over the arithmetic.
            appendGbSupplementary(bytes, character);
        } else {
            return {std::nullopt, character};
        }
    }
    return {std::move(bytes)};
}

// Lets a unique_ptr close the converter on each way out of convert.
struct IconvClose {
    void operator()(iconv_t converter) const { iconv_close(converter); }
};
using Converter = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvClose>;

Converter openConverter(std::string_view to, std::string_view from)
{
    // iconv_open needs terminated strings, which a string_view does not promise. It reports
    // failure by -1, not null; that becomes null here, so that the deleter never passes -1 to
    // iconv_close.
    iconv_t converter = iconv_open(std::string(to).c_str(), std::string(from).c_str());
    return Converter(converter == reinterpret_cast<iconv_t>(-1) ? nullptr : converter);
}

/// The converted bytes, or else how many input bytes were converted before the first that failed.
struct Conversion {
    std::optional<std::string> output;
    std::size_t failedAt = 0;
};

// Opens a new converter for each call, so no shift state is carried over from earlier text. When
// there is no converter for the names, the result is empty with failedAt 0.
Conversion convert(std::string_view to, std::string_view from, std::string_view input)
{
    const Converter converter = openConverter(to, from);
    if (!converter)
        return {};
    // A first guess at the size; the extra 16 give an empty input some room as well. The loop
    // enlarges the buffer when this is too little.
    std::string output(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    while (true) {
        // iconv moves `in`, `inLeft`, `out` and `outLeft` along as it works, so each further call
        // continues where the last one stopped. With a null input it writes the sequence that
        // returns to the initial state.
        const std::size_t result = iconv(converter.get(), inLeft > 0 ? &in : nullptr, &inLeft, &out, &outLeft);
        // Other results count the characters that were replaced irreversibly. They are no failure
        // here; encodeConverted finds them by reading its output back.
        if (result != static_cast<std::size_t>(-1)) {
            // Runs once, after the input is used up. `in` becoming null marks the closing call,
            // whose success then leads to the break.
            if (inLeft == 0 && in != nullptr) {
                // Back to the first character set.
                in = nullptr;
                continue;
            }
            break;
        }
        // What remains is input that is invalid, incomplete or without a counterpart. iconv leaves
        // `in` before it, so 10 bytes of input with 4 left gives a failedAt of 6.
        if (errno != E2BIG)
            return {std::nullopt, input.size() - inLeft};
        // The offset is saved since resize may move the buffer and leave `out` dangling. The
        // converter keeps its state, so the conversion goes on without repeating input.
        const std::size_t used = output.size() - outLeft;
        output.resize(output.size() * 2);
        out = output.data() + used;
        outLeft = output.size() - used;
    }
    output.resize(output.size() - outLeft);
    return {std::move(output)};
}

/// Python designates GB 2312 in ISO-2022-JP-2 by the long form of the escape, the system's converter by the short.
constexpr std::string_view gbLongEscape = "\x1B$(A";
constexpr std::string_view gbShortEscape = "\x1B$A";

std::optional<std::string> decodeConverted(const Codec& codec, std::string_view bytes)
{
    // The escapes are exchanged before iconv sees the bytes; encodeConverted makes the opposite
    // exchange after it.
    auto text = convert("UTF-8", codec.converter, replaceAll(bytes, gbLongEscape, gbShortEscape)).output;
    // An escape sequence that the converter does not know comes through as text; Python would refuse it.
    if (text && contains(*text, "\x1B"))
        return std::nullopt;
    return text;
}

// Takes UTF-8, not code points as the other encoders do, because iconv reads it directly.
Encoded encodeConverted(const Codec& codec, std::string_view text)
{
    Conversion conversion = convert(codec.converter, "UTF-8", text);
    if (!conversion.output) {
        // A copy, since decodeUtf8 advances the position it is given. With no converter it is 0,
        // and the first character of the text is the one named.
        std::size_t position = conversion.failedAt;
        return {std::nullopt, decodeUtf8(text, position)};
    }
    conversion.output = replaceAll(*conversion.output, gbShortEscape, gbLongEscape);
    // What is written must read back as it stood.
    if (decodeConverted(codec, *conversion.output) != text) {
        // An empty optional also differs from the text. So text with an escape character in it
        // ends here, because decodeConverted never returns one.
        const std::u32string wanted = toCodePoints(text);
        return {std::nullopt, wanted.empty() ? U'?' : wanted.front()};
    }
    return {std::move(conversion.output)};
}

/// HZ: ASCII, with "~~" for "~", "~{" to begin GB 2312 written as pairs of seven-bit bytes and "~}" to end it.
std::optional<std::string> decodeHz(std::string_view bytes)
{
    // HZ has no table of its own and borrows the one for gb2312, whose two-byte sequences have the
    // high bit set in both bytes.
    const Codec* gb = findCodec("gb2312");
    std::string text;
    bool inGb = false;
    for (std::size_t position = 0; position < bytes.size();) {
        const char byte = bytes[position];
        // Escapes are taken in both modes but mean different things: "~~" and "~{" count only in
        // ASCII, "~}" only in GB. "~" before a line feed joins two lines in ASCII and adds no
        // text; other combinations are refused.
        if (byte == '~' && position + 1 < bytes.size()) {
            const char next = bytes[position + 1];
            position += 2;
            if (next == '~' && !inGb)
                text += '~';
            else if (next == '{' && !inGb)
                inGb = true;
            else if (next == '}' && inGb)
                inGb = false;
            else if (next != '\n' || inGb)
                return std::nullopt;
            continue;
        }
        if (static_cast<unsigned char>(byte) >= 0x80)
            return std::nullopt;
        if (!inGb) {
            text += byte;
            ++position;
            continue;
        }
        if (position + 1 >= bytes.size())
            return std::nullopt;
        // Sets the high bits that the table has and HZ leaves out: 0x30 0x21 is looked up as
        // 0xB0A1.
        const std::uint32_t pair = (bigEndian(bytes.substr(position, 2))) | 0x8080;
        const Sequence* found = findSequence(gb->decode, 2, pair);
        if (!found)
            return std::nullopt;
        appendUtf8(text, found->first);
        position += 2;
    }
    // Input that ends without its "~}" is refused, even when each pair could be read.
    return inGb ? std::nullopt : std::optional(std::move(text));
}

// Switches mode only where the kind of character changes: "a", U+554A, "b" becomes "a~{0!~}b", and
// neighbouring GB characters share one pair of escapes.
Encoded encodeHz(std::u32string_view characters)
{
    const Codec* gb = findCodec("gb2312");
    std::string bytes;
    bool inGb = false;
    for (const char32_t character : characters) {
        if (character < 0x80) {
            // The exchange tells whether GB was open and closes it in one step, so "~}" is written
            // once, before the first ASCII character.
            if (std::exchange(inGb, false))
                bytes += "~}";
            bytes += character == '~' ? std::string("~~") : std::string(1, static_cast<char>(character));
            continue;
        }
        const Sequence* found = findCharacters(gb->encode, character, 0);
        if (!found || found->length != 2)
            return {std::nullopt, character};
        if (!std::exchange(inGb, true))
            bytes += "~{";
        // Clears the high bits again, 0xB0A1 to 0x3021, which is why only two-byte sequences were
        // let through above.
        appendBigEndian(bytes, found->bytes & 0x7F7F, 2);
    }
    // decodeHz refuses text left in GB mode, so the last run is closed here.
    if (inGb)
        bytes += "~}";
    return {std::move(bytes)};
}

} // namespace

// Tries the normalised name as an alias, then the same with "_" for ".", and last as a codec's own
// name; the first that fits wins.
std::optional<std::string> codecName(std::string_view name)
{
    const std::string key = normalised(name);
    auto codec = aliasOf(key);
    if (!codec)
        codec = aliasOf(replaceAll(key, ".", "_"));
    // `codec` now views `key`, a local string; the copy made on return keeps the result valid.
    if (!codec && findCodec(key))
        codec = key;
    if (!codec)
        return std::nullopt;
    return std::string(*codec);
}

std::optional<std::string> decodeWith(std::string_view codecName, std::string_view bytes)
{
    if (codecName == utf8Codec || codecName == utf8SigCodec) {
        // The mark is optional when reading. Under plain "utf_8" it is not removed and stays in
        // the text as U+FEFF.
        if (codecName == utf8SigCodec && bytes.starts_with(utf8ByteOrderMark))
            bytes.remove_prefix(3);
        return isValidUtf8(bytes) ? std::optional<std::string>(bytes) : std::nullopt;
    }
    if (codecName == utf16LittleEndianCodec || codecName == utf16BigEndianCodec)
        return fromUtf16(bytes, codecName == utf16BigEndianCodec);
    const Codec* codec = findCodec(codecName);
    if (!codec)
        return std::nullopt;
    switch (codec->kind) {
    case Kind::SingleByte:
        return decodeSingle(*codec, bytes);
    case Kind::MultiByte:
        return decodeMulti(*codec, bytes);
    case Kind::Converter:
        return decodeConverted(*codec, bytes);
    case Kind::Hz:
        return decodeHz(bytes);
    }
    return std::nullopt;
}

Encoded encodeWith(std::string_view codecName, std::string_view text)
{
    // The text is passed on as it stands, without a check that it is valid UTF-8.
    if (codecName == utf8Codec)
        return {std::string(text)};
    if (codecName == utf8SigCodec)
        return {std::string(utf8ByteOrderMark).append(text)};
    if (codecName == utf16LittleEndianCodec || codecName == utf16BigEndianCodec)
        return {toUtf16(text, codecName == utf16BigEndianCodec)};
    const Codec* codec = findCodec(codecName);
    // No character is to blame for an unknown codec, so "?" stands in to give the caller something
    // to show.
    if (!codec)
        return {std::nullopt, U'?'};
    switch (codec->kind) {
    case Kind::SingleByte:
        return encodeSingle(*codec, toCodePoints(text));
    case Kind::MultiByte:
        return encodeMulti(*codec, toCodePoints(text));
    case Kind::Converter:
        return encodeConverted(*codec, text);
    case Kind::Hz:
        return encodeHz(toCodePoints(text));
    }
    return {std::nullopt, U'?'};
}

} // namespace tavrik
