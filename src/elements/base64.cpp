/*
 * Turns bytes and 16-bit words into characters of the base64 alphabet, and words back again.
 * base64Encode writes ordinary padded base64, and the token functions hold a small number in two
 * digits. The packing functions shorten runs of equal words: packWords writes codes of three
 * digits, and unpackWords reads them with takeCode and unpackRun. The text and byte versions sit
 * on top of these, with two bytes to a word, the low one first.
 */
#include "elements/base64.h"

#include <algorithm>
#include <array>

namespace tavrik {

namespace {

constexpr int digitBits = 6;
constexpr unsigned digitMask = 0x3F;

// A code of a packed text is three digits: a tag of two bits above a word of sixteen.
constexpr size_t codeLength = 3;
// Two tag bits and sixteen word bits make 18, exactly three digits of six.
constexpr int wordBits = 16;
enum class Tag : unsigned { Literal, Run, Twice, ZeroFirst };

// The word of a run is its kind above its length.
enum class Run : unsigned { Zeros, Repeat, Pairs };
// The length has the low byte of the word, which limits a run to 255.
constexpr int runLengthBits = 8;
constexpr size_t longestRun = 0xFF;

// Built at compile time; -1 marks a character outside the alphabet. Indexes go through unsigned
// char because a plain char may be negative.
constexpr auto digitValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (size_t value = 0; value < base64Alphabet.size(); ++value)
        values[static_cast<unsigned char>(base64Alphabet[value])] = static_cast<signed char>(value);
    return values;
}();

/// Appends the low bits of a value as `count` digits, the highest first.
void appendDigits(std::string& text, unsigned value, size_t count)
{
    // The count drops before the shift uses it: 65 in two digits gives 65 >> 6 = 1, then 65 & 63 =
    // 1.
    while (count-- > 0)
        text += base64Alphabet[value >> digitBits * count & digitMask];
}

void appendCode(std::string& text, Tag tag, unsigned word)
{
    appendDigits(text, static_cast<unsigned>(tag) << wordBits | word, codeLength);
}

void appendRun(std::string& text, Run kind, size_t length)
{
    appendCode(text, Tag::Run, static_cast<unsigned>(kind) << runLengthBits | static_cast<unsigned>(length));
}

struct Code {
    Tag tag;
    std::uint16_t word;
};

std::optional<Code> takeCode(std::string_view& packed)
{
    if (packed.size() < codeLength)
        return std::nullopt;
    unsigned bits = 0;
    for (const char c : packed.substr(0, codeLength))
        bits = bits << digitBits | (static_cast<unsigned>(b64Digit(c)) & digitMask);
    packed.remove_prefix(codeLength);
    // The narrowing cast drops the tag bits and leaves the word.
    return Code{static_cast<Tag>(bits >> wordBits), static_cast<std::uint16_t>(bits)};
}

/// A repeat takes its word from the next code, and a run of pairs from the next two.
void unpackRun(std::uint16_t run, std::string_view& packed, std::vector<std::uint16_t>& words)
{
    const auto kind = static_cast<Run>(run >> runLengthBits);
    const size_t length = run & longestRun;
    if (kind == Run::Zeros) {
        words.insert(words.end(), length, 0);
    } else if (kind == Run::Repeat) {
        if (const auto repeated = takeCode(packed))
            words.insert(words.end(), length, repeated->word);
    } else if (kind == Run::Pairs) {
        const auto first = takeCode(packed);
        const auto second = takeCode(packed);
        // A failed take leaves the text as it is, so when the first fails the second does too;
        // testing the second covers both.
        for (size_t i = 0; second && i < length; ++i)
            words.insert(words.end(), {first->word, second->word});
    } else {
        // Any other kind stands for no run, and the word itself is the value.
        words.push_back(run);
    }
}

} // namespace

int b64Digit(char c)
{
    return digitValues[static_cast<unsigned char>(c)];
}

std::string base64Encode(std::string_view bytes)
{
    constexpr size_t groupBytes = 3;
    constexpr size_t groupDigits = 4;
    std::string text;
    for (size_t start = 0; start < bytes.size(); start += groupBytes) {
        const std::string_view group = bytes.substr(start, groupBytes);
        unsigned bits = 0;
        for (size_t i = 0; i < groupBytes; ++i)
            bits = bits << 8 | (i < group.size() ? static_cast<unsigned char>(group[i]) : 0U);
        // Missing bytes count as zero, and their digits are then overwritten from the end. The
        // single byte 0x41 gives the digits 16, 16, 0, 0, of which the last two become "=".
        appendDigits(text, bits, groupDigits);
        std::fill_n(text.rbegin(), groupBytes - group.size(), '=');
    }
    return text;
}

std::string encodeToken(int code)
{
    // Two digits hold 12 bits, so codes from 0 to 4095 come back unchanged from decodeToken.
    std::string text;
    appendDigits(text, static_cast<unsigned>(code), 2);
    return text;
}

int decodeToken(std::string_view text)
{
    // Only the first two characters matter; what follows them is ignored.
    if (text.size() < 2 || b64Digit(text[0]) < 0 || b64Digit(text[1]) < 0)
        return -1;
    return b64Digit(text[0]) << digitBits | b64Digit(text[1]);
}

std::string packWords(std::span<const std::uint16_t> words)
{
    std::string text;
    while (!words.empty()) {
        const std::uint16_t word = words.front();
        size_t taken = 1;
        while (taken < std::min(words.size(), longestRun) && words[taken] == word)
            ++taken;
        // The words 5 5 5 0 7 become three codes: a repeat of length 3, the literal 5 that it
        // repeats, and a ZeroFirst with 7. A single zero at the very end has no word to share a
        // code with and is written as a literal.
        if (word == 0 && taken > 1) {
            appendRun(text, Run::Zeros, taken);
        } else if (word == 0 && words.size() > 1) {
            appendCode(text, Tag::ZeroFirst, words[taken++]);
        } else {
            if (taken > 2)
                appendRun(text, Run::Repeat, taken);
            appendCode(text, taken == 2 ? Tag::Twice : Tag::Literal, word);
        }
        words = words.subspan(taken);
    }
    return text;
}

std::string packText(std::string_view text)
{
    std::vector<std::uint16_t> words((text.size() + 1) / 2);
    // "AB" gives the word 0x4241. With an odd length the last high byte stays 0.
    for (size_t i = 0; i < text.size(); ++i)
        words[i / 2] |= static_cast<std::uint16_t>(static_cast<unsigned char>(text[i]) << i % 2 * 8);
    return packWords(words);
}

std::optional<std::vector<std::uint16_t>> unpackWords(std::string_view packed, size_t capacity)
{
    std::vector<std::uint16_t> words;
    while (const auto code = takeCode(packed)) {
        if (code->tag == Tag::Run)
            unpackRun(code->word, packed, words);
        else if (code->tag == Tag::Literal)
            words.push_back(code->word);
        else
            words.insert(words.end(), {code->tag == Tag::Twice ? code->word : std::uint16_t{0}, code->word});
        // Checked after each code, so the vector can pass the capacity by one run at most before
        // the text is refused. One or two characters left at the end are ignored.
        if (words.size() > capacity)
            return std::nullopt;
    }
    return words;
}

std::optional<std::string> unpackBytes(std::string_view packed)
{
    const auto words = unpackWords(packed);
    if (!words)
        return std::nullopt;
    std::string bytes;
    for (const std::uint16_t word : *words)
        bytes.append({static_cast<char>(word), static_cast<char>(word >> 8)});
    return bytes;
}

std::optional<std::string> unpackText(std::string_view packed)
{
    std::optional<std::string> text = unpackBytes(packed);
    // Cuts off the zero byte that fills up an odd length. A text with a zero byte of its own ends
    // there too.
    if (text)
        text->resize(std::min(text->find('\0'), text->size()));
    return text;
}

} // namespace tavrik
