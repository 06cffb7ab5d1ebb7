#include "panels/statement_names.h"

#include "elements/char_class.h"
#include "elements/element.h"

namespace tavrik {
namespace {

constexpr auto nowhere = std::string_view::npos;

/// A byte of a UTF-8 character beyond ASCII: names take such characters as letters.
bool isWideByte(char c)
{
    return static_cast<unsigned char>(c) >= 0x80;
}

bool isEscaped(std::string_view text, std::size_t pos)
{
    return pos > 0 && text[pos - 1] == '\\';
}

std::size_t afterBlanks(std::string_view text, std::size_t pos)
{
    return pos + leadingRun(text.substr(pos), CharClass::Blank).size();
}

/// The position of the ")" that matches the "(" at `pos`, or the end of the text.
std::size_t closingParenthesis(std::string_view text, std::size_t pos)
{
    for (int depth = 0; pos < text.size(); pos = skipQuoted(text, pos) + 1) {
        if (text[pos] == '(')
            ++depth;
        else if (text[pos] == ')' && --depth == 0)
            return pos;
    }
    return text.size();
}

} // namespace

std::size_t skipQuoted(std::string_view text, std::size_t pos)
{
    if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'') || isEscaped(text, pos))
        return pos;
    std::size_t closing = text.find(text[pos], pos + 1);
    while (closing != nowhere && isEscaped(text, closing))
        closing = text.find(text[pos], closing + 1);
    return std::min(closing, text.size());
}

std::size_t findExprName(std::string_view text)
{
    std::size_t fallback = text.size();
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '(') {
            pos = closingParenthesis(text, pos);
        } else if (c == '{' || c == '[') {
            const std::size_t closing = text.rfind(c == '{' ? '}' : ']');
            if (closing == nowhere || closing < pos)
                break;
            pos = closing;
        } else if (c == '.') {
            const std::size_t next = afterBlanks(text, pos + 1);
            if (next < text.size() && hasClass(text[next], CharClass::NameStart))
                return pos;
            fallback = pos;
        } else if (hasClass(c, CharClass::NameStart) || hasClass(c, CharClass::Operator) || isWideByte(c)) {
            return pos;
        } else {
            pos = skipQuoted(text, pos);
        }
    }
    return fallback;
}

std::string_view leadingName(std::string_view text)
{
    std::size_t length = 0;
    while (length < text.size() && (hasClass(text[length], CharClass::Name) || isWideByte(text[length])))
        ++length;
    return text.substr(0, length);
}

std::string_view scanExprName(std::string_view text, int row)
{
    const std::size_t offset = findExprName(text);
    elem(row).nameOffset = static_cast<int>(offset);
    return text.substr(offset);
}

std::optional<Statement> splitStatement(std::string_view text, int row)
{
    const std::string_view named = scanExprName(text, row);
    elem(row).argOffset = 0;
    if (named.empty())
        return std::nullopt;
    const std::size_t blank = named.find(' ');
    if (blank == nowhere)
        return Statement{std::string(named), {}};
    const std::string_view rest = named.substr(afterBlanks(named, blank));
    elem(row).argOffset = static_cast<int>(text.size() - rest.size());
    return Statement{std::string(named.substr(0, blank)), std::string(rest)};
}

} // namespace tavrik
