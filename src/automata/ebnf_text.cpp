/*
 * Answers questions about grammar text at a byte position, without keeping any state. Most of the
 * looking ahead rests on skipEbnfSpan(): the searches for brackets, commas and assignments step
 * over literals and comments with it, so that signs inside them don't count. Names may hold UTF-8
 * letters, so a character can take several bytes.
 */
#include "automata/ebnf_text.h"

#include "elements/char_class.h"
#include "platform/text.h"

#include <QChar>

#include <algorithm>
#include <optional>

namespace tavrik {
namespace {

constexpr auto npos = std::string_view::npos;

bool isAssignmentSign(char c)
{
    return c == ':' || c == '=';
}

} // namespace

std::string plainGrammarText(std::string_view text)
{
    // The replacements are shorter than the originals, so positions must be taken from the result
    // and not from the text passed in.
    constexpr std::pair<std::string_view, std::string_view> replacements[] = {
        {"\u2018", "'"}, {"\u2019", "'"}, {"\u201C", "\""}, {"\u201D", "\""},
        {"\u201A", ","}, {"\u02C6", "^"}, {"\u02DC", "~"},  {"\u00A0", " "},
    };
    std::string plain(text);
    for (const auto& [typographic, simple] : replacements)
        plain = replaceAll(plain, typographic, simple);
    return plain;
}

/// The code point of the letter or digit beyond ASCII that starts at `position`, with its length; none for any other.
std::optional<std::pair<char32_t, std::size_t>> wideCharacterAt(std::string_view text, std::size_t position)
{
    if (position >= text.size() || static_cast<unsigned char>(text[position]) < 0x80)
        return std::nullopt;
    const std::size_t length = utf8SequenceLength(text, position);
    // No wide character is found then, and the callers judge the single byte by its class.
    if (length < 2)
        return std::nullopt;
    std::size_t at = position;
    return std::pair(decodeUtf8(text, at), length);
}

bool isEbnfLetter(std::string_view text, std::size_t position)
{
    if (const auto wide = wideCharacterAt(text, position))
        return QChar::isLetter(wide->first);
    return position < text.size() && hasClass(text[position], CharClass::Letter);
}

bool startsEbnfName(std::string_view text, std::size_t position)
{
    return isEbnfLetter(text, position) ||
           (position < text.size() && (hasClass(text[position], CharClass::NameStart) || text[position] == '<'));
}

std::size_t ebnfNameCharacter(std::string_view text, std::size_t position)
{
    if (position >= text.size())
        return 0;
    if (const auto wide = wideCharacterAt(text, position)) {
        const QChar::Category category = QChar::category(wide->first);
        const bool isMark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                            category == QChar::Mark_Enclosing;
        // Combining marks continue a name but can't start one: "e" followed by U+0301 stays in one
        // name, the mark counting 2 bytes.
        return QChar::isLetterOrNumber(wide->first) || isMark ? wide->second : 0;
    }
    return hasClass(text[position], CharClass::Name) ? 1 : 0;
}

std::size_t ebnfLiteralEnd(std::string_view text, std::size_t opening)
{
    const char quote = text[opening];
    const std::size_t first = text.find(quote, opening + 1);
    // The last quote of the run closes. In 'a'' the run starts at 2 and ends at 3, so 3 is
    // returned and the quote at 2 is content. Without a closing quote the result is text.size(),
    // one past the last character.
    return first == npos ? text.size() : std::min(text.find_first_not_of(quote, first), text.size()) - 1;
}

// `position` must lie inside the text, which can't be empty: size() - 1 would wrap.
std::size_t skipEbnfSpan(std::string_view text, std::size_t position)
{
    const std::string_view rest = text.substr(position);
    std::size_t last = position;
    // A quote after a backslash opens no literal.
    if ((rest.starts_with('"') || rest.starts_with('\'')) && (position == 0 || text[position - 1] != '\\'))
        last = ebnfLiteralEnd(text, position);
    else if (rest.starts_with("(*") || rest.starts_with("/*"))
        last = std::min(text.find(rest.front() == '(' ? "*)" : "*/", position + 2), text.size()) + 1;
    else if (rest.starts_with("%%") || rest.starts_with("//"))
        last = text.find_first_of("\r\n", position);
    else if (rest.size() > 1 && rest[1] == '?' && hasClass(rest.front(), CharClass::Blank))
        last = text.find('?', position + 2);
    return std::min(last, text.size() - 1);
}

std::size_t matchingEbnfBracket(std::string_view text, std::size_t opening, char closer)
{
    int depth = 1;
    for (std::size_t position = opening + 1; position < text.size(); ++position) {
        // Brackets inside literals and comments don't count. In "(a(b)c)" the depth is 2 at
        // position 2, 1 at 4 and 0 at 6, the partner.
        if (const std::size_t last = skipEbnfSpan(text, position); last != position)
            position = last;
        else if (text[position] == text[opening])
            ++depth;
        else if (text[position] == closer && --depth == 0)
            return position;
    }
    return npos;
}

bool concatenatesWithCommas(std::string_view text)
{
    for (std::size_t position = 0; position < text.size(); position = skipEbnfSpan(text, position) + 1)
        if (text[position] == ',')
            return true;
    return false;
}

bool productionFollows(std::string_view text, std::size_t position)
{
    // An assignment that opens a line belongs to the name on the line before.
    if (const std::string_view line = trimLeft(text.substr(position), " \t");
        line.starts_with("::=") || line.starts_with(":="))
        return false;

    bool nameSeen = false;
    for (; position < text.size(); ++position) {
        position = skipEbnfSpan(text, position);
        const char c = text[position];
        // A terminator before any assignment means that the line only continues a production.
        if (c == ';' || c == '.')
            return false;
        // The name may stand alone on its line, with the assignment opening the next one that
        // isn't blank.
        if (nameSeen && c == '\n') {
            const std::string_view nextLine = trimLeft(text.substr(position));
            return !nextLine.empty() && isAssignmentSign(nextLine.front());
        }
        if (nameSeen && isAssignmentSign(c))
            return true;
        // Updated after the tests, so a "=" counts only when something came before it. "a = b"
        // gives true at the "=", while "| b" followed by a line "| c" gives false at the line
        // break.
        nameSeen = nameSeen || c == '\n' || c == ':' || startsEbnfName(text, position);
    }
    return false;
}

} // namespace tavrik
