/*
 * Writes automaton tables as the text of a C array and reads such text back into plain words. The
 * array holds a header, the states' rows as pairs of words, a closing pair of zeros, an index of
 * row offsets, and the sequence. Offsets count words from the start of the array, so the rows are
 * rendered first and the header goes in front once they are known. The reader checks the same
 * layout before it hands the words on.
 */
#include "automata/image_text.h"

#include "elements/char_class.h"
#include "elements/messages.h"

#include <fmt/format.h>

namespace tavrik {
namespace {

constexpr int transitionBits = 0x7FFFF;
constexpr int terminatorWords = 2;
constexpr int wordsPerLine = 16;

void appendWord(std::string& text, unsigned value)
{
    text += fmt::format(" 0x{:04x},", value);
}

// Numbers wider than a word go low half first: a total of 70000 becomes 0x1170, 0x0001.
// parseAutoImage joins them in the same order.
std::string headerLine(unsigned total, unsigned index, unsigned sequence, int flags)
{
    std::string line;
    for (const unsigned value : {total & 0xFFFF, total >> 16, index & 0xFFFF, index >> 16, sequence & 0xFFFF,
                                 sequence >> 16, static_cast<unsigned>(flags), 0U})
        appendWord(line, value);
    return line + "\n";
}

} // namespace

std::string renderAutoImage(const AutomatonTables& tables)
{
    std::string rows;
    std::vector<unsigned> rowOffsets;
    unsigned counter = imageHeaderWords;
    for (int state = 0; state < tables.stateCount; ++state) {
        rowOffsets.push_back(counter);
        // No masked value equals -1, so byte 0 always opens a run. Later bytes get a pair only
        // where the value changes.
        int previous = -1;
        for (int byte = 0; byte < stateBytes; ++byte) {
            const int value = tables.transitions[static_cast<std::size_t>(state * stateBytes + byte)] & transitionBits;
            if (value == previous)
                continue;
            previous = value;
            // The second word carries the top three bits of the value above the byte: value
            // 0x23456 from byte 0x41 on gives 0x3456, 0x2041.
            rows += fmt::format(" 0x{:04x}, 0x{:04x},", value & 0xFFFF, ((value >> 16) & 0x7) << 12 | byte);
            counter += 2;
        }
        rows += "\n";
    }
    // One entry more than there are states: the last marks where the final row ends, at the
    // closing pair.
    rowOffsets.push_back(counter);
    rows += " 0x0000, 0x0000,\n\n";
    counter += terminatorWords;
    const unsigned indexOffset = counter;
    for (const unsigned offset : rowOffsets)
        appendWord(rows, offset);
    rows += "\n\n";
    counter += static_cast<unsigned>(rowOffsets.size());
    const unsigned sequenceOffset = counter;

    const auto count = static_cast<int>(tables.sequence.size());
    for (int i = 0; i < count; ++i) {
        rows += fmt::format(" 0x{:04x}", tables.word(i));
        if (i + 1 < count)
            rows += ",";
        if (i % wordsPerLine == wordsPerLine - 1)
            rows += "\n";
    }
    const unsigned total = sequenceOffset + static_cast<unsigned>(count);
    return "unsigned short map[ ] = {\n" + headerLine(total, indexOffset, sequenceOffset, tables.flags) + rows + "};";
}

std::optional<std::vector<std::uint16_t>> parseAutoImage(std::string_view text, std::string_view name)
{
    std::vector<std::uint16_t> words;
    for (std::size_t at = 0; at < text.size();) {
        // Whatever is not a number is skipped, the declaration included, so the text around the
        // words must contain no digits: a type name such as uint16_t would add a word.
        if (!hasClass(text[at], CharClass::Digit)) {
            ++at;
            continue;
        }
        const bool hex = text[at] == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X');
        unsigned value = 0;
        if (hex)
            for (at += 2; at < text.size() && hasClass(text[at], CharClass::HexDigit); ++at)
                value = value << 4 | static_cast<unsigned>(digitValue(text[at]));
        else
            for (; at < text.size() && hasClass(text[at], CharClass::Digit); ++at)
                value = value * 10 + static_cast<unsigned>(digitValue(text[at]));
        words.push_back(static_cast<std::uint16_t>(value));
    }

    const auto refuse = [name](std::string_view why) {
        printOutf("!Automaton image \"%s\" is damaged: %s.\n", name, why);
        return std::nullopt;
    };
    if (words.size() < imageHeaderWords)
        return refuse("no header");
    const auto pair = [&words](int at) {
        return static_cast<std::size_t>(words[at]) | static_cast<std::size_t>(words[at + 1]) << 16;
    };
    const std::size_t total = pair(0);
    const std::size_t index = pair(2);
    const std::size_t sequence = pair(4);
    if (total != words.size())
        return refuse(fmt::format("{} words where the header counts {}", words.size(), total));
    if (index < imageHeaderWords + terminatorWords || sequence <= index || sequence > total || index > 0xFFFF ||
        sequence > 0xFFFF)
        return refuse("its offsets lie outside it");
    for (std::size_t entry = index; entry < sequence; ++entry) {
        const std::size_t row = words[entry];
        const bool rising = entry == index || row >= words[entry - 1];
        // A row must start a whole number of pairs after the header and leave room for a pair
        // before the index. Equal neighbours pass.
        if (row < imageHeaderWords || row + 2 > index || (row - imageHeaderWords) % 2 != 0 || !rising)
            return refuse("its state index is out of order");
    }
    // Even a single state needs two entries, its start and the end offset.
    if (sequence - index < 2)
        return refuse("it has no states");
    return words;
}

} // namespace tavrik
