#include "elements/scan.h"

#include "elements/char_class.h"

#include <algorithm>
#include <chrono>
#include <fmt/format.h>
#include <limits>

namespace tavrik {

namespace {

Word valueOf(std::string_view digits, Word base)
{
    Word value = 0;
    for (const char digit : digits)
        value = value * base + static_cast<Word>(digitValue(digit));
    return value;
}

std::string timeStamp()
{
    // Stamps are unique in the run: these are the second of the last one and how many came before it in that second.
    static std::time_t lastSecond = 0;
    static unsigned stampSeq = 0;
    const std::time_t second = std::time(nullptr);
    stampSeq = second == lastSecond ? stampSeq + 1 : 0;
    lastSecond = second;
    return fmt::format("{:x}.{:x}", second, stampSeq);
}

} // namespace

Word scanHex(std::string_view& text)
{
    const std::string_view digits = leadingRun(text, CharClass::HexDigit);
    text.remove_prefix(std::min(digits.size() + 1, text.size()));
    return valueOf(digits, 16);
}

int scanInt(std::string_view text)
{
    const size_t start = text.find_first_of("0123456789");
    if (start == std::string_view::npos)
        return 0;
    const std::string_view number = text.substr(start);
    const bool hexadecimal = number.starts_with("0x") || number.starts_with("0X");
    const Word value = hexadecimal ? valueOf(leadingRun(number.substr(2), CharClass::HexDigit), 16)
                                   : valueOf(leadingRun(number, CharClass::Digit), 10);
    return static_cast<int>(text.find('-') < start ? 0 - value : value);
}

int cellRef(std::string_view text)
{
    constexpr int letterCount = 26;
    constexpr size_t mostLetters = 2;
    constexpr int lastRow = std::numeric_limits<int>::max() >> itemBits;

    const std::string_view letters = leadingRun(text, CharClass::Letter);
    int column = 0;
    for (const char letter : letters.substr(0, mostLetters))
        column = column * letterCount + 1 + letter - (hasClass(letter, CharClass::Upper) ? 'A' : 'a');
    int row = 0;
    for (const char digit : leadingRun(text.substr(letters.size()), CharClass::Digit))
        row = std::min(row * 10 + digitValue(digit), lastRow + 1);
    if (letters.empty() || letters.size() > mostLetters || row == 0 || row > lastRow)
        return 0;
    return row << itemBits | column;
}

std::string newStamp(StampKind kind)
{
    // The run's stamp made last, which a later call may ask for again, and the run's counter.
    static std::string last;
    static unsigned counter = 0;
    if (kind == StampKind::Time)
        last = timeStamp();
    else if (kind == StampKind::Ticks)
        last = fmt::format("{:x}", static_cast<Word>(std::chrono::steady_clock::now().time_since_epoch().count()));
    else if (kind == StampKind::Counter)
        last = std::to_string(counter++);
    return last;
}

} // namespace tavrik
