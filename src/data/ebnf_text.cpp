/*
 * Finds where the literals, angle-bracket names, comments, special sequences and character classes
 * of a grammar begin and end, and answers questions about the text between them. Free functions
 * measure the spans that stay on one line; `EbnfSpans::skip` chooses among them and measures
 * comments itself, because those searches are worth remembering. A walk over the whole text uses
 * one `EbnfSpans` and steps to the character after the one that `skip` returns. Positions are byte
 * offsets, `end` lies one past a span, and npos means that nothing was found. `EbnfSpans` holds
 * only a view, so the text has to outlive it.
 */
#include "data/ebnf_text.h"

#include "elements/char_class.h"
#include "platform/text.h"

#include <QChar>

#include <algorithm>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace tavrik {
namespace {

constexpr auto npos = std::string_view::npos;

// One character decides for ":" and "=", so ":=" and "::=" pass too; the arrow needs both of its
// characters, since a "-" alone can belong to a name.
bool startsAssignment(std::string_view text)
{
    return text.starts_with(':') || text.starts_with('=') || text.starts_with("->");
}

} // namespace

std::string plainGrammarText(std::string_view text)
{
    constexpr std::pair<std::string_view, std::string_view> replacements[] = {
        {"\u201A", ","}, {"\u02C6", "^"}, {"\u02DC", "~"}, {"\u00A0", " "}};
    std::string plain;
    // No replacement is longer than what it replaces, so the result never outgrows this.
    plain.reserve(text.size());
    EbnfSpans spans(text);
    for (std::size_t position = 0; position < text.size();) {
        const std::size_t last = spans.skip(position);
        const auto replaced = std::ranges::find_if(
            replacements, [rest = text.substr(position)](const auto& pair) { return rest.starts_with(pair.first); });
        // Outside a span `skip` returns `position` itself, and only there is a character replaced.
        // Otherwise the whole span, or a single byte, is copied; other characters of several bytes
        // thus pass through unchanged, byte by byte.
        if (last == position && replaced != std::end(replacements)) {
            plain += replaced->second;
            position += replaced->first.size();
        } else {
            plain += text.substr(position, last + 1 - position);
            position = last + 1;
        }
    }
    return plain;
}

/// The code point of the letter or digit beyond ASCII that starts at `position`, with its length; none for any other.
std::optional<std::pair<char32_t, std::size_t>> wideCharacterAt(std::string_view text, std::size_t position)
{
    // The cast matters where char is signed: without it, bytes from 0x80 up would compare as
    // negative and count as ASCII.
    if (position >= text.size() || static_cast<unsigned char>(text[position]) < 0x80)
        return std::nullopt;
    const std::size_t length = utf8SequenceLength(text, position);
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
        // Combining marks count as name characters, so that a name whose accents are written as
        // separate code points, such as "e" followed by U+0301, is not cut in two.
        const bool isMark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
                            category == QChar::Mark_Enclosing;
        return QChar::isLetterOrNumber(wide->first) || isMark ? wide->second : 0;
    }
    return hasClass(text[position], CharClass::Name) ? 1 : 0;
}

std::string ebnfSample(std::string_view text)
{
    constexpr std::size_t shown = 20;
    const std::string_view start = firstCharacters(text, shown);
    // The dots appear only when something was cut off.
    return std::string(start) + (start.size() < text.size() ? "..." : "");
}

bool isPlainEbnfName(std::string_view name)
{
    // A leading "." is accepted only with a letter right after it, and that letter then takes the
    // place of the usual first character. An empty name fails the check below.
    std::size_t position = name.starts_with('.') && isEbnfLetter(name, 1) ? 1 : 0;
    if (position == 0 && (!startsEbnfName(name, 0) || name.starts_with('<')))
        return false;
    // The first character has already been approved, but one that may only start a name, such as
    // "$", has length 0 here; the maximum steps over it all the same.
    for (position += std::max<std::size_t>(ebnfNameCharacter(name, position), 1); position < name.size();) {
        const std::size_t length = ebnfNameCharacter(name, position);
        // "-" is a name character, so "a-b" is plain, but "a->b" would be read back as a name, an
        // arrow and another name.
        if (length == 0 || name.substr(position).starts_with("->"))
            return false;
        position += length;
    }
    return true;
}

namespace {

constexpr std::string_view typographicDoubles[] = {"\u201C", "\u201D"};
constexpr std::string_view typographicSingles[] = {"\u2018", "\u2019"};
// `typographicKindAt` and `EbnfSpans::skip` compare just this one byte before looking closer, so a
// quote with another lead byte would go unnoticed in both.
static_assert(typographicSingles[0][0] == typographicDoubles[0][0] &&
              typographicSingles[1][0] == typographicDoubles[1][0] &&
              typographicDoubles[0][0] == typographicDoubles[1][0]);

/// The typographic quotes of the kind that opens at `position`; empty for none.
std::span<const std::string_view> typographicKindAt(std::string_view text, std::size_t position)
{
    // Every typographic quote starts with the same lead byte, so most characters are told apart by it alone.
    if (position >= text.size() || text[position] != typographicDoubles[0][0])
        return {};
    const std::string_view rest = text.substr(position);
    for (const auto& kind : {std::span(typographicDoubles), std::span(typographicSingles)})
        if (std::ranges::any_of(kind, [rest](std::string_view quote) { return rest.starts_with(quote); }))
            return kind;
    return {};
}

} // namespace

// Only a blank or the end of the text after "<-" makes the mark: "<- x" is one, while "<-x>"
// remains a name in angle brackets. `position` may equal the size of the text but not exceed it,
// or substr throws.
bool isEbnfJumpMark(std::string_view text, std::size_t position)
{
    return text.substr(position).starts_with("<-") &&
           (position + 2 == text.size() || whiteSpace.find(text[position + 2]) != npos);
}

std::size_t ebnfQuoteLength(std::string_view text, std::size_t position)
{
    if (position < text.size() && (text[position] == '"' || text[position] == '\''))
        return 1;
    // The four typographic quotes are three bytes each in UTF-8, so the length of one serves for
    // both kinds.
    return typographicKindAt(text, position).empty() ? 0 : typographicDoubles[0].size();
}

EbnfSpan ebnfLiteralAt(std::string_view text, std::size_t opening)
{
    const auto kind = typographicKindAt(text, opening);
    // `opening` has to be at a quote mark; the text starts after its one or three bytes.
    const std::size_t start = opening + ebnfQuoteLength(text, opening);
    if (kind.empty()) {
        // The next quote is searched for at once, and a line end only before it: literals are long, and read several
        // times, and a line may hold many.
        const std::size_t quote = std::min(text.find(text[opening], start), text.size());
        const std::string_view inner = text.substr(start, quote - start);
        const std::size_t lineEnd = std::min(inner.find('\n'), inner.find('\r'));
        const std::size_t end = lineEnd == npos ? quote : start + lineEnd;
        // Either a line end came first or the text ran out. The literal stops before the line end,
        // so that a walk still meets it.
        if (end >= text.size() || text[end] != text[opening])
            return {.textStart = start, .textEnd = end, .end = end, .isClosed = false};
        // In a run of quotes the last one closes and the others belong to the text: for "ab"" the
        // run covers offsets 3 and 4, so the text is ab" and the span ends at 5. An empty literal
        // is a run of one after the opening quote.
        const std::size_t closing = std::min(text.find_first_not_of(text[opening], end), text.size()) - 1;
        return {.textStart = start, .textEnd = closing, .end = closing + 1};
    }
    for (std::size_t position = start; position < text.size() && !isLineEnd(text[position]); ++position) {
        if (kind.empty() && text[position] == text[opening]) {
            const std::size_t closing = std::min(text.find_first_not_of(text[opening], position), text.size()) - 1;
            return {.textStart = start, .textEnd = closing, .end = closing + 1};
        }
        for (const std::string_view quote : kind)
            if (text.substr(position).starts_with(quote))
                return {.textStart = start, .textEnd = position, .end = position + quote.size()};
    }
    const std::size_t lineEnd = std::min(text.find_first_of("\r\n", start), text.size());
    return {.textStart = start, .textEnd = lineEnd, .end = lineEnd, .isClosed = false};
}

// A "[" may also open an optional part, so without "^" a hyphen between two characters is
// required: "[a-z]" qualifies, "[name]" and "[a-]" do not.
std::size_t ebnfCharacterClassEnd(std::string_view text, std::size_t opening)
{
    if (opening + 2 >= text.size() || text[opening] != '[')
        return npos;
    const bool complement = text[opening + 1] == '^';
    const std::size_t first = opening + (complement ? 2 : 1);
    // The search starts one character late, so that "[^]]" is the set of everything but "]" and
    // the text inside is never empty.
    const std::size_t closing = text.find_first_of(complement ? "]\r\n" : "] \t\r\n\"'", first + 1);
    if (closing == npos || text[closing] != ']')
        return npos;
    const std::string_view inside = text.substr(first, closing - first);
    const std::size_t range = inside.find('-', 1);
    if (!complement && (range == npos || range + 1 == inside.size()))
        return npos;
    return closing + 1;
}

EbnfSpan ebnfAngleNameAt(std::string_view text, std::size_t opening)
{
    std::size_t position = opening + 1;
    for (; position < text.size() && !isLineEnd(text[position]); ++position) {
        if (text[position] == '>')
            return {.textStart = opening + 1, .textEnd = position, .end = position + 1};
        // The escaped character is stepped over without being looked at: in <a\>b> the name ends
        // at the second ">", and the backslash stays in the span. A line end is never stepped
        // over, as it has to end the name.
        if (text[position] == '\\' && position + 1 < text.size() && !isLineEnd(text[position + 1]))
            ++position;
    }
    return {.textStart = opening + 1, .textEnd = position, .end = position, .isClosed = false};
}

// ISO's comments nest, and a quoted text in one hides a "*)" that it holds: a quote opens one after a blank or a
// bracket, not in a word such as "don't", and only when its partner stands on its line. Each comment that a walk
// meets inside another is matched on the way, so that no part of the text is walked twice.
std::size_t EbnfSpans::nestedCommentEnd(std::size_t opening)
{
    // The map also holds failures as npos, so an opening mark known to be unclosed is not searched
    // for again.
    if (const auto known = nestedEnds_.find(opening); known != nestedEnds_.end())
        return known->second;
    const auto at = [this](std::size_t position) { return position < text_.size() ? text_[position] : '\0'; };
    std::vector<std::size_t> open{opening};
    // Starting after both characters of the mark keeps "(*)" from closing itself with its own
    // asterisk. `open` holds the comments not yet closed, the innermost last.
    for (std::size_t position = opening + 2; position < text_.size() && !open.empty();) {
        const char c = text_[position];
        const char before = position > 0 ? text_[position - 1] : ' ';
        const bool inWord = hasClass(before, CharClass::Name) || static_cast<unsigned char>(before) >= 0x80;
        if ((c == '"' || c == '\'') && !inWord) {
            const std::size_t partner = text_.find_first_of(c == '"' ? "\"\r\n" : "'\r\n", position + 1);
            if (partner != npos && text_[partner] == c) {
                position = partner + 1;
                continue;
            }
        } else if (c == '(' && at(position + 1) == '*') {
            open.push_back(position);
            position += 2;
            continue;
        } else if (c == '*' && at(position + 1) == ')') {
            // The mark closes the innermost comment, and its result is kept even when that is not
            // the one asked for.
            nestedEnds_[open.back()] = position;
            open.pop_back();
            position += 2;
            continue;
        }
        ++position;
    }
    // The text ended with these still open. In "(* a (* b *)" the inner comment at 5 ends at 10,
    // while the outer one at 0 gets npos.
    for (const std::size_t unclosed : open)
        nestedEnds_[unclosed] = npos;
    return nestedEnds_[opening];
}

EbnfSpan EbnfSpans::comment(std::size_t opening, std::size_t openerLength, std::string_view closer)
{
    const std::size_t start = std::min(opening + openerLength, text_.size());
    if (closer == "*)") {
        if (const std::size_t closing = nestedCommentEnd(opening); closing != npos)
            return {.textStart = start, .textEnd = closing, .end = closing + closer.size()};
        const std::size_t lineEnd = std::min(text_.find_first_of("\r\n", start), text_.size());
        return {.textStart = start, .textEnd = lineEnd, .end = lineEnd, .isClosed = false};
    }
    std::size_t& unclosedFrom = unclosedFrom_[closer == "*/" ? 1 : 2];
    if (const std::size_t closing = start < unclosedFrom ? text_.find(closer, start) : npos; closing != npos)
        return {.textStart = start, .textEnd = closing, .end = closing + closer.size()};
    unclosedFrom = std::min(unclosedFrom, start);
    const std::size_t lineEnd = std::min(text_.find_first_of("\r\n", start), text_.size());
    return {.textStart = start, .textEnd = lineEnd, .end = lineEnd, .isClosed = false};
}

// `position` has to lie inside the text, for it is read unchecked.
std::size_t EbnfSpans::skip(std::size_t position)
{
    // Most characters open no span: only these, or any character before a question mark, may.
    constexpr std::string_view openers = "\"'<(/%[";
    const char c = text_[position];
    const bool beforeQuestion = position + 1 < text_.size() && text_[position + 1] == '?';
    if (openers.find(c) == npos && c != typographicDoubles[0][0] && !beforeQuestion)
        return position;
    const std::string_view rest = text_.substr(position);
    std::size_t end = position + 1;
    // A quote after a backslash opens nothing. A "%%" or "//" comment takes its line end along, so
    // the result may be that line end itself, which `productionFollows` relies on to notice the
    // end of a line.
    if (ebnfQuoteLength(text_, position) > 0 && (position == 0 || text_[position - 1] != '\\'))
        end = ebnfLiteralAt(text_, position).end;
    else if (const std::size_t classEnd = ebnfCharacterClassEnd(text_, position); classEnd != npos)
        end = classEnd;
    else if (rest.starts_with('<') && !isEbnfJumpMark(text_, position))
        end = ebnfAngleNameAt(text_, position).end;
    else if (rest.starts_with("(*") || rest.starts_with("/*"))
        end = comment(position, 2, rest.front() == '(' ? "*)" : "*/").end;
    else if (rest.starts_with("%%") || rest.starts_with("//"))
        end = std::min(text_.find_first_of("\r\n", position), text_.size()) + 1;
    else if (rest.size() > 1 && rest[1] == '?' && hasClass(rest.front(), CharClass::Blank))
        end = comment(position, 2, "?").end;
    // `end` is one past the span and the result is its last character. The minimum brings back a
    // line comment that ends the text: "//x" gives end 4, cut to 3, and so 2. The maximum keeps
    // the result from falling before `position`, so every walk advances.
    return std::max(std::min(end, text_.size()), position + 1) - 1;
}

// Nothing is remembered between calls, so a walk over many positions is better served by one
// `EbnfSpans`.
std::size_t skipEbnfSpan(std::string_view text, std::size_t position)
{
    return EbnfSpans(text).skip(position);
}

std::size_t EbnfPartners::of(std::size_t opening) const
{
    // The binary search needs the pairs sorted by their opening bracket, as `pairEbnfBrackets`
    // leaves them.
    const auto pair = std::ranges::lower_bound(pairs_, opening, {}, [](const auto& pair) { return pair.first; });
    return pair == pairs_.end() || pair->first != opening ? npos : pair->second;
}

EbnfPartners pairEbnfBrackets(std::string_view text)
{
    EbnfPartners partners;
    // Positions are kept in 32 bits; a longer text gets no partners at all rather than truncated
    // ones.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max())
        return partners;
    // Each kind has its own stack, so a stray bracket of one kind does not disturb the others: in
    // "([)" the parentheses still pair.
    std::vector<std::uint32_t> parentheses;
    std::vector<std::uint32_t> brackets;
    std::vector<std::uint32_t> braces;
    const auto close = [&partners](std::vector<std::uint32_t>& open, std::size_t position) {
        if (!open.empty()) {
            partners.pairs_.emplace_back(open.back(), static_cast<std::uint32_t>(position));
            open.pop_back();
        }
    };
    EbnfSpans spans(text);
    for (std::size_t position = 0; position < text.size(); position = spans.skip(position) + 1) {
        const char c = text[position];
        if (c == '(' || c == '[' || c == '{')
            (c == '(' ? parentheses : c == '[' ? brackets : braces).push_back(static_cast<std::uint32_t>(position));
        else if (c == ')' || c == ']' || c == '}')
            close(c == ')' ? parentheses : c == ']' ? brackets : braces, position);
    }
    // Pairs arrive in the order of their closing brackets, the inner ones first: "([a])" yields 1
    // with 3 before 0 with 4.
    std::ranges::sort(partners.pairs_);
    return partners;
}

bool concatenatesWithCommas(std::string_view text)
{
    EbnfSpans spans(text);
    for (std::size_t position = 0; position < text.size(); position = spans.skip(position) + 1)
        if (text[position] == ',')
            return true;
    return false;
}

// `spans` has to be built over the same `text`, since positions go to both; passing it in lets its
// memory serve many calls.
bool productionFollows(std::string_view text, std::size_t position, EbnfSpans& spans)
{
    // An assignment that opens a line belongs to the name on the line before.
    if (const std::string_view line = trimLeft(text.substr(position), " \t");
        line.starts_with("::=") || line.starts_with(":=") || line.starts_with("->"))
        return false;

    bool nameSeen = false;
    for (; position < text.size(); ++position) {
        // This is asked before the skip, which would leave `position` on the ">" of a bracketed
        // name.
        const bool startsName = startsEbnfName(text, position);
        position = spans.skip(position);
        const char c = text[position];
        if (c == ';' || c == '.')
            return false;
        // After a name, the line end settles the matter: only an assignment opening what follows
        // makes this a production.
        if (nameSeen && c == '\n') {
            const std::string_view nextLine = trimLeft(text.substr(position));
            return startsAssignment(nextLine);
        }
        // For "sum = a;" the name is seen at "s" and the "=" answers true; "sum;" stops at the
        // semicolon with false.
        if (nameSeen && startsAssignment(text.substr(position)))
            return true;
        nameSeen = nameSeen || c == '\n' || c == ':' || startsName;
    }
    return false;
}

} // namespace tavrik
