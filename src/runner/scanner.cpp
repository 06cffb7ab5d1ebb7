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

/// The length of a bare argument: up to one of `ends` outside the brackets it opens, as "data (1).csv" has them, and
/// never past its line. Brackets that leave no end after them count as characters.
std::size_t bareArgumentLength(std::string_view text, std::string_view ends)
{
    const std::size_t lineLength = std::min(text.find_first_of(lineEnds), text.size());
    const std::size_t firstEnd = std::min(text.find_first_of(ends), lineLength);
    int depth = 0;
    for (std::size_t i = 0; i < lineLength; ++i) {
        if (depth == 0 && isOneOf(text[i], ends))
            return i;
        depth += isOneOf(text[i], "([{") ? 1 : isOneOf(text[i], ")]}") && depth > 0 ? -1 : 0;
    }
    return firstEnd;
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

/// Measures the string literal at the start of the text. A short string left open ends with its line.
StringExtent measureString(std::string_view text)
{
    const bool triple = text.starts_with(blockQuote) || text.starts_with("'''");
    const std::string_view quote = text.substr(0, triple ? blockQuote.size() : 1);
    for (std::size_t i = quote.size(); i < text.size(); ++i) {
        if (text[i] == '\\')
            i += std::max<std::size_t>(1, lineEndLength(text.substr(i + 1)));
        else if (text.substr(i).starts_with(quote))
            return {i + quote.size(), true};
        else if (!triple && isOneOf(text[i], lineEnds))
            return {i, false};
    }
    return {text.size(), false};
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

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(whiteSpace) == std::string_view::npos;
}

bool isBlockComment(std::string_view text)
{
    return text.starts_with(blockQuote) && isBlank(text.substr(measureString(text).length));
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
        if (isBlank(statement_.text) || isBlockComment(statement_.text))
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
        } else if (isQuote(c)) {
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
    if (!lineGoesOn && (isBlank(text) || !(line.starts_with('@') || continuesBlock(rest()))))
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
        if (startsArgument(script_[position_])) {
            quoteArg(wordEnds);
            --count;
        } else {
            copy(1);
        }
    }
}

void StatementScanner::quoteArg(std::string_view wordEnds)
{
    if (isQuote(script_[position_]))
        return copyString();
    // The text stands as it is written: a backslash or a quote in a path is no escape.
    const std::size_t length = bareArgumentLength(rest(), wordEnds);
    statement_.text += '\'';
    for (const char c : rest().substr(0, length)) {
        if (c == '\\' || c == '\'')
            statement_.text += '\\';
        statement_.text += c;
    }
    statement_.text += '\'';
    position_ += length;
}

std::string withoutComments(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of('\n'), text.size()));
    std::string code;
    while (!text.empty()) {
        const bool comment = text[0] == '#';
        const std::size_t length = isQuote(text[0]) ? measureString(text).length : 1;
        code += text.substr(0, length);
        text.remove_prefix(comment ? lengthUpTo(text, lineEnds) : length);
    }
    return code;
}

} // namespace tavrik
