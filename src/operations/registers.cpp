/*
 * Turns a prologue into register texts plus the Python that remains, and cuts register texts into
 * items and column names. A "$" outside a string hands the walk over to takeDefinition, which
 * reads a designator and then a value; other text is copied through. These readers take their text
 * by reference and shorten it, so each one begins where the one before it stopped.
 */
#include "operations/registers.h"

#include "elements/char_class.h"
#include "elements/messages.h"
#include "operations/quote_tracker.h"
#include "platform/text.h"

namespace tavrik {

namespace {

constexpr int lastNumberedRegister = 31;
// Numbers above 31 all share this register, so their definitions do not mix with those of the
// registers that a number can name.
constexpr int outOfRangeRegister = 49;

constexpr std::pair<char, int> letterRegisters[] = {
    {'x', reg::x},      {'y', reg::y},        {'z', reg::z},    {'t', reg::t},
    {'r', reg::result}, {'q', reg::keywords}, {'p', reg::path}, {'s', reg::none},
};

/// A definition's value ends with its line or at the next "$". One inside a string is the string's own.
std::string takeValue(std::string_view& text)
{
    std::string value;
    QuoteTracker quotes;
    bool isColumnList = false;
    while (!text.empty() && !hasClass(text.front(), CharClass::LineEnd) && (text.front() != '$' || quotes.inString())) {
        isColumnList = isColumnList || (text.starts_with("=@") && !quotes.inString());
        const std::string_view piece = quotes.take(text);
        // In "$q by=@df,a,b" the "=@" turns the commas after it into semicolons, giving
        // "by=@df;a;b". A "$" inside a string becomes the Python escape \x24, so that it does not
        // read as a placeholder later.
        value += piece == "," && isColumnList ? ";" : piece == "$" ? "\\x24" : piece;
    }
    // A "$" that ended the value stays in the text, where defineRegisters takes it as the next
    // definition.
    text.remove_prefix(text.starts_with("\r\n") ? 2 : text.starts_with('\n') ? 1 : 0);
    return value;
}

void takeDefinition(std::string_view& text, Registers& registers)
{
    if (text.starts_with('/')) {
        printOutf("!Processing for '$%s' not defined.\n", takeValue(text));
        return;
    }
    const int number = takeDesignator(text);
    // After "$s" just the blanks are skipped; the rest of the line is left in the text and so ends
    // up in the Python.
    text = trimLeft(text, number == reg::none ? " \t" : " \t,;");
    if (number == reg::none)
        return;
    const std::string value = takeValue(text);
    std::string& held = registers.at(number);
    // X, Y, Z, T and the path keep their latest definition. The others collect theirs: "$q a=1"
    // and "$q b=2" give "a=1, b=2".
    if (number >= reg::x || number == reg::path || held.empty())
        held = value;
    else
        held += ", " + value;
}

bool isColumnCharacter(char c)
{
    return hasClass(c, CharClass::Name) || hasClass(c, CharClass::Number) || c == '/' || (c & 0x80) != 0;
}

} // namespace

int takeDesignator(std::string_view& text)
{
    if (const std::string_view digits = leadingRun(text, CharClass::Digit); !digits.empty()) {
        text.remove_prefix(digits.size());
        const auto number = parseInt(digits);
        if (number && *number <= lastNumberedRegister)
            return static_cast<int>(*number);
        printOut("!Ghost register out of range!\n");
        return outOfRangeRegister;
    }
    // Without a digit or letter nothing is taken, and the "$" alone stands for register 0.
    if (text.empty() || !hasClass(text.front(), CharClass::Letter))
        return 0;
    const char letter = toLower(text.substr(0, 1)).front();
    text.remove_prefix(1);
    for (const auto& [name, number] : letterRegisters)
        if (name == letter)
            return number;
    // The remaining letters count from 0, so "$c" is the same register as "$2".
    return letter - 'a';
}

std::string defineRegisters(std::string_view prologue, Registers& registers)
{
    std::string python;
    for (QuoteTracker quotes; !prologue.empty();) {
        if (prologue.front() == '$' && !quotes.inString()) {
            prologue.remove_prefix(1);
            takeDefinition(prologue, registers);
        } else {
            python += quotes.take(prologue);
        }
    }
    return python;
}

std::vector<std::string_view> splitItems(std::string_view text, ItemSeparators separators)
{
    const std::string_view ends = separators == ItemSeparators::Commas ? "," : ", \t";
    std::vector<std::string_view> items;
    // Several separators in a row count as one: "a,,b" gives two items. A comma at the very start
    // gives an empty first item. The items are views, so the text must outlive them.
    for (text = trimLeft(text); !text.empty(); text = trimLeft(text, ", \t")) {
        const std::string_view start = text;
        QuoteTracker quotes;
        for (int depth = 0; !text.empty() && (depth > 0 || quotes.inString() || !contains(ends, text.substr(0, 1)));) {
            if (!quotes.inString())
                depth += text.front() == '[' ? 1 : text.front() == ']' ? -1 : 0;
            quotes.take(text);
        }
        items.push_back(start.substr(0, start.size() - text.size()));
    }
    return items;
}

std::string columnItem(std::string_view name)
{
    std::string item;
    // Bytes with the high bit set pass unchanged, so what is written as hex is below 0x80 and fits
    // two digits.
    for (char c : name)
        item += isColumnCharacter(c) ? std::string(1, c) : fmt::sprintf("%%%02X", static_cast<int>(c));
    return item;
}

std::string columnNameOf(std::string_view item)
{
    std::string name;
    for (; !item.empty(); item.remove_prefix(1)) {
        // Reverses columnItem: "%20" gives a blank. Two characters are removed here and the third
        // by the loop's own step.
        if (item.starts_with('%') && leadingRun(item.substr(1), CharClass::HexDigit).size() >= 2) {
            name += static_cast<char>(leadingInt(item.substr(1, 2), 16));
            item.remove_prefix(2);
        } else if (isColumnCharacter(item.front())) {
            name += item.front();
        }
    }
    return name;
}

} // namespace tavrik
