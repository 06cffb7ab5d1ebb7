#include "automata/value_text.h"

#include "elements/char_class.h"
#include "elements/variables.h"
#include "platform/text.h"

namespace tavrik {
namespace {

bool startsName(std::string_view text)
{
    return !text.empty() && hasClass(text.front(), CharClass::NameStart);
}

bool takeCharacter(std::string_view& text, char wanted)
{
    const bool found = text.starts_with(wanted);
    text.remove_prefix(found ? 1 : 0);
    return found;
}

/// Takes a register's name, and the bar that may end it, and returns the register's value.
std::string takeRegister(std::string_view& text)
{
    std::size_t length = 1;
    while (length < text.size() && (hasClass(text[length], CharClass::Name) || text[length] == '/'))
        ++length;
    const auto entry = getRegister(text.substr(0, length));
    text.remove_prefix(length);
    takeCharacter(text, '|');
    return entry ? entry->value : "";
}

} // namespace

std::string expandValueText(std::string_view text)
{
    std::string value;
    while (!text.empty()) {
        if (text.starts_with('('))
            return value + expandParenText(text);
        if (startsName(text))
            return value + takeRegister(text);
        if (!takeCharacter(text, '^'))
            text.remove_prefix(1);
        else if (startsName(text))
            value += takeRegister(text);
    }
    return value;
}

std::string expandParenText(std::string_view text)
{
    std::string value;
    text = trimLeft(text);
    for (int depth = 0; !text.empty();) {
        const char c = text.front();
        text.remove_prefix(1);
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth <= 0)
                break;
        } else if (c == '^' && takeCharacter(text, ')')) {
            value += ')';
        } else if (c == '^' && startsName(text)) {
            value += takeRegister(text);
        } else if (c == '^' || (c == ' ' && depth == 0)) {
            break;
        } else {
            value += c;
        }
    }
    return value;
}

std::string expandPathText(std::string_view text)
{
    std::string value;
    for (text = trim(text); !text.empty();) {
        const char c = text.front();
        text.remove_prefix(1);
        if (c == '^' && startsName(text))
            value += takeRegister(text);
        else
            value += c;
    }
    return value;
}

double scanNumber(std::string_view text)
{
    std::size_t start = text.find_first_of("0123456789");
    if (start == std::string_view::npos)
        return 0;
    if (text.substr(0, start).ends_with('.') && (start == 1 || !hasClass(text[start - 2], CharClass::Letter)))
        --start;
    const double magnitude = leadingDouble(text.substr(start));
    return text.substr(0, start).ends_with('-') ? -magnitude : magnitude;
}

} // namespace tavrik
