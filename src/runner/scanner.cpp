#include "runner/scanner.h"

#include "platform/text.h"

#include <algorithm>
#include <limits>

namespace tavrik {
namespace {

constexpr std::string_view lineEnds = "\r\n";
constexpr std::string_view blockQuote = R"(""")";
constexpr std::string_view clauseWords[] = {"else", "elif", "except", "finally"};
constexpr std::string_view showCalls[] = {"plt.show()", "fig.show()"};
constexpr int everyArgument = std::numeric_limits<int>::max();

/// A call whose bare arguments become strings.
struct CallForm {
    std::string_view callee;
    int quotedArguments;
    bool takesName; ///< `tr.gen.load(x)` stands for `tr.gen(load, x)`
    bool pauses;
    std::string_view wordEnds;
};

constexpr CallForm callForms[] = {
    {"tr.job", 1, false, false, ")\r\n"},
    {"tr.set", 2, true, false, ",)\r\n"},
    {"tr.gen", everyArgument, true, true, ",)\r\n"},
    {"tr.run", everyArgument, true, true, ",)\r\n"},
    {"tr.ask", everyArgument, false, false, ",)\r\n"},
};

bool isOneOf(char c, std::string_view set)
{
    return set.find(c) != std::string_view::npos;
}

bool isQuote(char c)
{
    return c == '\'' || c == '"';
}

/// A bare argument is text, such as a path, that may begin with anything but a blank, a separator, a bracket, a star
/// or a comment.
bool startsArgument(char c)
{
    return static_cast<unsigned char>(c) > ' ' && !isOneOf(c, ",()[]{}*#");
}

std::size_t lengthUpTo(std::string_view text, std::string_view ends)
{
    return std::min(text.find_first_of(ends), text.size());
}

std::size_t lineEndLength(std::string_view text)
{
    if (text.starts_with("\r\n"))
        return 2;
    return !text.empty() && isOneOf(text[0], lineEnds) ? 1 : 0;
}

struct StringExtent {
    std::size_t length;
    bool closed;
};

/// The length of the prefix of a string literal, such as "rb" or "f", at the start of a text; 0 when no quote follows.
std::size_t stringPrefixLength(std::string_view text)
{
    const auto kind = [&](std::size_t i) { return i < text.size() ? static_cast<char>(text[i] | ' ') : '\0'; };
    const bool single = isOneOf(kind(0), "rufb");
    const bool pair = (kind(0) == 'r' && isOneOf(kind(1), "fb")) || (isOneOf(kind(0), "fbu") && kind(1) == 'r');
    const std::size_t length = pair ? 2 : single ? 1 : 0;
    return length > 0 && length < text.size() && isQuote(text[length]) ? length : 0;
}

std::size_t escapeLength(std::string_view text)
{
    return 1 + std::max<std::size_t>(1, lineEndLength(text.substr(1)));
}

/// Measures a string literal that starts at a quote, as the tokenizer of Python 3.11 and before does.
StringExtent measureQuoted(std::string_view text)
{
    const bool triple = text.starts_with(blockQuote) || text.starts_with("'''");
    const std::string_view quote = text.substr(0, triple ? blockQuote.size() : 1);
    for (std::size_t i = quote.size(); i < text.size(); ++i) {
        if (text[i] == '\\')
            i += escapeLength(text.substr(i)) - 1;
        else if (text.substr(i).starts_with(quote))
            return {i + quote.size(), true};
        else if (!triple && isOneOf(text[i], lineEnds))
            return {i, false};
    }
    return {text.size(), false};
}

/// Strings in the fields of f-strings in fields of f-strings..., which nobody writes so deep. A deeper one is
/// measured as before Python 3.12.
constexpr int deepestNesting = 16;

StringExtent measureString(std::string_view text);
std::optional<std::size_t> closedStringLength(std::string_view text, int nesting);
bool startsString(std::string_view text, char before);

std::optional<std::size_t> fieldLength(std::string_view text, std::string_view quote, int nesting);

/// Measures an f-string that starts at its quote. Since Python 3.12 a replacement field may hold any expression,
/// strings in the same quotes and comments included. Nothing when the string is not closed.
std::optional<std::size_t> fStringLength(std::string_view text, int nesting)
{
    if (nesting > deepestNesting)
        return std::nullopt;
    const bool triple = text.starts_with(blockQuote) || text.starts_with("'''");
    const std::string_view quote = text.substr(0, triple ? blockQuote.size() : 1);
    for (std::size_t i = quote.size(); i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with('\\')) {
            i += escapeLength(rest);
        } else if (rest.starts_with(quote)) {
            return i + quote.size();
        } else if (!triple && isOneOf(rest[0], lineEnds)) {
            return std::nullopt;
        } else if (rest.starts_with("{{")) {
            i += 2;
        } else if (rest.starts_with('{')) {
            const auto field = fieldLength(rest, quote, nesting);
            if (!field)
                return std::nullopt;
            i += *field;
        } else {
            ++i;
        }
    }
    return std::nullopt;
}

/// The length of a replacement field, from its "{" to its "}".
std::optional<std::size_t> fieldLength(std::string_view text, std::string_view quote, int nesting)
{
    int depth = 0;
    for (std::size_t i = 1; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (startsString(rest, text[i - 1])) {
            // A string inside that is not closed leaves this one open too, at once: trying again with less would
            // take time without end.
            const auto literal = closedStringLength(rest, nesting + 1);
            if (!literal)
                return std::nullopt;
            i += *literal;
        } else if (rest[0] == '#') {
            i += lengthUpTo(rest, lineEnds);
        } else if (rest[0] == ':' && depth == 0) {
            // The format specification is text in which only fields are more than text.
            for (++i; i < text.size() && text[i] != '}'; ++i) {
                if (text.substr(i).starts_with(quote))
                    return std::nullopt;
                if (text[i] == '{') {
                    const auto field = fieldLength(text.substr(i), quote, nesting + 1);
                    if (!field)
                        return std::nullopt;
                    i += *field - 1;
                }
            }
            if (i == text.size())
                return std::nullopt;
            return i + 1;
        } else if (rest[0] == '}' && depth == 0) {
            return i + 1;
        } else {
            depth += isOneOf(rest[0], "([{") ? 1 : isOneOf(rest[0], ")]}") ? -1 : 0;
            ++i;
        }
    }
    return std::nullopt;
}

bool isFString(std::string_view text, std::size_t prefix)
{
    return std::ranges::any_of(text.substr(0, prefix), [](char c) { return (c | ' ') == 'f'; });
}

/// The length of the string literal at the start of the text, its prefix included; nothing when it is not closed.
std::optional<std::size_t> closedStringLength(std::string_view text, int nesting)
{
    const std::size_t prefix = isQuote(text[0]) ? 0 : stringPrefixLength(text);
    const std::string_view quoted = text.substr(prefix);
    const auto length = isFString(text, prefix) ? fStringLength(quoted, nesting) : std::optional<std::size_t>();
    if (length)
        return prefix + *length;
    if (const StringExtent extent = measureQuoted(quoted); extent.closed && !isFString(text, prefix))
        return prefix + extent.length;
    return std::nullopt;
}

/// Measures the string literal at the start of the text, its prefix included. An f-string that is not closed by the
/// rules of Python 3.12 is measured by those before. A short string left open ends with its line.
StringExtent measureString(std::string_view text)
{
    if (const auto length = closedStringLength(text, 0))
        return {*length, true};
    const std::size_t prefix = isQuote(text[0]) ? 0 : stringPrefixLength(text);
    const StringExtent extent = measureQuoted(text.substr(prefix));
    return {prefix + extent.length, extent.closed};
}

/// Whether a string literal, perhaps with a prefix, starts here, where the scan came from the character before.
bool startsString(std::string_view text, char before)
{
    return !text.empty() && (isQuote(text[0]) || (!isPythonNameChar(before) && stringPrefixLength(text) > 0));
}

/// A bare argument ends at one of the ends outside brackets and strings, as "data (1).csv" has them, and never past
/// its line. A quote that closes nothing is a character of the word, and so are brackets that leave no end after them.
std::size_t bareWordLength(std::string_view text, std::string_view ends)
{
    int depth = 0;
    std::size_t i = 0;
    std::size_t firstEnd = std::string_view::npos;
    while (i < text.size() && !(depth == 0 && isOneOf(text[i], ends)) && !isOneOf(text[i], lineEnds)) {
        if (firstEnd == std::string_view::npos && isOneOf(text[i], ends))
            firstEnd = i;
        if (startsString(text.substr(i), i > 0 ? text[i - 1] : ' ')) {
            const StringExtent literal = measureString(text.substr(i));
            if (literal.closed) {
                i += literal.length;
                continue;
            }
        }
        if (isOneOf(text[i], "([{"))
            ++depth;
        else if (isOneOf(text[i], ")]}") && depth > 0)
            --depth;
        ++i;
    }
    const bool endFound = i < text.size() && !isOneOf(text[i], lineEnds);
    return endFound ? i : std::min(i, firstEnd);
}

/// Whether the line at the start of the text belongs to the statement above it. Comment lines have no say.
bool continuesBlock(std::string_view text)
{
    while (text.starts_with('#')) {
        text.remove_prefix(lengthUpTo(text, lineEnds));
        text.remove_prefix(lineEndLength(text));
    }
    if (text.starts_with(' ') || text.starts_with('\t'))
        return true;
    return std::ranges::any_of(clauseWords, [&](std::string_view word) {
        return text.size() > word.size() && text.starts_with(word) && !isPythonNameChar(text[word.size()]);
    });
}

bool isAllWhiteSpace(std::string_view text)
{
    return text.find_first_not_of(whiteSpace) == std::string_view::npos;
}

bool isBlockComment(std::string_view text)
{
    return text.starts_with(blockQuote) && isAllWhiteSpace(text.substr(measureString(text).length));
}

} // namespace

bool isPythonNameChar(char c)
{
    constexpr unsigned char lastAscii = 0x7f;
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) > lastAscii;
}

std::optional<ScannedStatement> StatementScanner::next()
{
    while (!atEnd()) {
        scanStatement();
        if (isAllWhiteSpace(statement_.text) || isBlockComment(statement_.text))
            continue;
        if (!statement_.text.ends_with('\n'))
            statement_.text += '\n';
        return std::move(statement_);
    }
    return std::nullopt;
}

void StatementScanner::copy(std::size_t length)
{
    statement_.text += script_.substr(position_, length);
    position_ += length;
}

void StatementScanner::scanStatement()
{
    statement_ = {};
    depth_ = 0;
    lineStart_ = 0;
    while (!atEnd()) {
        const char c = script_[position_];
        if (const std::size_t length = lineEndLength(rest())) {
            position_ += length;
            if (!continuesAfterLineEnd())
                return;
        } else if (c == '#') {
            position_ += lengthUpTo(rest(), lineEnds);
        } else if (startsString(rest(), before())) {
            copyString();
        } else if (!rewriteCall()) {
            copyCodeChar();
        }
    }
}

bool StatementScanner::continuesAfterLineEnd()
{
    std::string& text = statement_.text;
    const bool lineGoesOn = depth_ > 0 || text.ends_with('\\');
    const std::string_view line = std::string_view(text).substr(lineStart_);
    if (!lineGoesOn && (isAllWhiteSpace(text) || !(line.starts_with('@') || continuesBlock(rest()))))
        return false;
    text += '\n';
    if (!lineGoesOn)
        lineStart_ = text.size();
    return true;
}

void StatementScanner::copyString()
{
    const StringExtent extent = measureString(rest());
    copy(extent.length);
    // A missing quote hides the brackets that close the line; the statements below should still run.
    if (!extent.closed)
        depth_ = 0;
}

void StatementScanner::copyCodeChar()
{
    const char c = script_[position_];
    if (isOneOf(c, "([{"))
        ++depth_;
    else if (isOneOf(c, ")]}") && depth_ > 0)
        --depth_;
    copy(1);
}

bool StatementScanner::rewriteCall()
{
    if (position_ > 0 && (isPythonNameChar(script_[position_ - 1]) || script_[position_ - 1] == '.'))
        return false;
    for (const std::string_view call : showCalls) {
        if (rest().starts_with(call)) {
            statement_.text += "tr.show(plt)";
            position_ += call.size();
            return true;
        }
    }
    const auto form = std::ranges::find_if(callForms, [&](const CallForm& f) { return rest().starts_with(f.callee); });
    if (form == std::end(callForms))
        return false;

    const std::string_view after = rest().substr(form->callee.size());
    const std::string_view name = after.substr(0, lengthUpTo(after, "(\r\n"));
    const bool named = form->takesName && name.starts_with('.');
    if (!after.substr(name.size()).starts_with('(') || (!named && !name.empty()))
        return false;

    copy(form->callee.size());
    position_ += name.size();
    copyCodeChar();
    if (named)
        statement_.text.append("'").append(name.substr(1)).append("',");
    statement_.pauses |= form->pauses;
    quoteArguments(form->quotedArguments - (named ? 1 : 0), form->wordEnds);
    return true;
}

void StatementScanner::quoteArguments(int count, std::string_view wordEnds)
{
    while (count > 0 && depth_ > 0 && !atEnd() && script_[position_] != ')') {
        if (script_[position_] == '#') {
            position_ += lengthUpTo(rest(), lineEnds);
        } else if (startsArgument(script_[position_])) {
            quoteArg(wordEnds);
            --count;
        } else {
            copy(1);
        }
    }
}

/// A bare word is written as a string that holds it as it stands; brackets and strings inside it are its own. An
/// argument that begins with a string is left as it is.
void StatementScanner::quoteArg(std::string_view wordEnds)
{
    const std::string_view word = rest().substr(0, bareWordLength(rest(), wordEnds));
    if (startsString(rest(), before())) {
        // Python already, such as 'a' + b or f'{x}'.lower()
        for (const std::size_t end = position_ + word.size(); position_ < end;)
            startsString(rest(), before()) ? copyString() : copyCodeChar();
        return;
    }
    position_ += word.size();
    statement_.text += '\'';
    for (const char c : word)
        statement_.text.append(c == '\\' || c == '\'' ? "\\" : "").append(1, c);
    statement_.text += '\'';
}

std::string withoutComments(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of('\n'), text.size()));
    std::string code;
    while (!text.empty()) {
        const bool comment = text[0] == '#';
        const std::size_t length =
            startsString(text, code.empty() ? ' ' : code.back()) ? measureString(text).length : 1;
        code += text.substr(0, length);
        text.remove_prefix(comment ? lengthUpTo(text, lineEnds) : length);
    }
    return code;
}

} // namespace tavrik
