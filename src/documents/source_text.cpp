/*
 * Works on source by lines and statements: it cleans pasted console text, prepares text for the
 * interpreter and finds the statement that ends at a given line. scanSourceLine() tells code from
 * strings and comments. Functions that look at a QTextBlock rely on the state stored when the line
 * above was last coloured, so the colouring must be up to date, while runnableSource() carries the
 * state along itself.
 */
#include "documents/source_text.h"

#include "platform/text.h"
#include "shell/qt_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace tavrik {

namespace {

/// A line without its strings and comments.
QString codeOf(const QTextBlock& line, Language language)
{
    const QString text = line.text();
    QString code;
    for (const InkSpan& span : scanSourceLine(text, language, endStateOf(line.previous())).spans) {
        if (span.ink != Ink::Comment && span.ink != Ink::String)
            code += QStringView(text).sliced(span.start, span.length);
    }
    return code.trimmed();
}

// Kinds of bracket are not told apart: `f([` gives 2 and `])` gives -2. The text should come from
// codeOf(), or brackets in strings would count.
int bracketBalance(QStringView code)
{
    const auto count = [code](QStringView brackets) {
        return int(std::ranges::count_if(code, [brackets](QChar c) { return brackets.contains(c); }));
    };
    return count(u"([{") - count(u")]}");
}

// Of the lines `@a`, `@b` and `def f():` only the first starts the statement, as the others follow
// a decorator.
bool startsStatement(const QTextBlock& line)
{
    const QString text = line.text();
    const QTextBlock previous = line.previous();
    return !text.isEmpty() && !text.front().isSpace() && !continuesCompound(text.toStdString()) &&
           !isTripleQuoted(endStateOf(previous)) && !previous.text().startsWith(u'@') &&
           !previous.text().endsWith(u'\\');
}

QString straightQuotes(QString text)
{
    return text.replace(u'‘', u'\'').replace(u'’', u'\'').replace(u'“', u'"').replace(u'”', u'"');
}

} // namespace

std::string cleanTranscript(std::string_view text)
{
    static const QRegularExpression pythonPrompt(uR"(^>>>( |$))"_qs);
    static const QRegularExpression continuationPrompt(uR"(^\.\.\.( |$))"_qs);
    static const QRegularExpression ipythonPrompt(uR"(^(In \[[^\]]*\]| {3,}\.{3,4}): )"_qs);
    static const QRegularExpression ipythonOutput(uR"(^Out\[[^\]]*\]:( |$))"_qs);

    // After the first >>> the state never returns to Plain, so IPython prompts are no longer
    // looked for. `>>> x` and `3` become `x` and `#3`.
    enum class State { Plain, AfterPrompt, Output };
    State state = State::Plain;
    QStringList lines = straightQuotes(toQString(text)).replace(u"\r\n"_qs, u"\n"_qs).split(u'\n');
    for (QString& line : lines) {
        if (line.contains(pythonPrompt)) {
            line.remove(pythonPrompt);
            state = State::AfterPrompt;
        } else if (state == State::Plain) {
            // An Out line is emptied rather than removed, so the number of lines stays the same.
            line = line.contains(ipythonOutput) ? QString() : line.remove(ipythonPrompt);
        } else if (line.contains(continuationPrompt)) {
            line.remove(continuationPrompt);
        } else if (!line.isEmpty() && (line.front() > u' ' || (state == State::Output && line.front() == u' '))) {
            line.prepend(u'#');
            state = State::Output;
        } else {
            // An indented line after a prompt stays as code, and an empty line ends a run of
            // output.
            state = State::AfterPrompt;
        }
    }
    return lines.join(u'\n').toStdString();
}

std::string runnableSource(std::string_view source)
{
    // Python ends a line at a line feed or a carriage return alone; a vertical tab is a blank to it, or a letter in a
    // string.
    std::string text = replaceAll(source, "\r\n", "\n");
    // Comes after the pairs are replaced, or each \r\n would make two line ends and add a line
    // inside a triple-quoted string.
    std::ranges::replace(text, '\r', '\n');
    std::string runnable;
    ScanState state = ScanState::Plain;
    for (const std::string_view line : splitLines(text)) {
        // Here `state` is still that of the line above, which tells whether this line begins
        // inside a string.
        if (isTripleQuoted(state) || !trim(line).empty())
            runnable.append(line).append("\n");
        state = scanSourceLine(toQString(line), Language::Python, state).end;
    }
    return runnable;
}

int indentOf(QStringView line)
{
    // A tab ends the count, as it is not a blank here.
    return int(std::ranges::find_if(line, [](QChar c) { return c != u' '; }) - line.begin());
}

bool opensBlock(const QTextBlock& line)
{
    const QString code = codeOf(line, Language::Python);
    // A negative balance is accepted for the last line of a spread-out def, such as `b):`, while
    // `d = {1:` has 1 and opens nothing.
    return code.endsWith(u':') && bracketBalance(code) <= 0;
}

bool continuesCompound(std::string_view line)
{
    constexpr std::string_view clauses[] = {"else", "elif", "except", "finally"};
    return std::ranges::count(clauses, leadingRun(line, CharClass::Name)) > 0;
}

std::optional<QTextCursor> statementEndingAt(const QTextBlock& line, Language language)
{
    const QString lastCode = codeOf(line, language);
    if (isTripleQuoted(endStateOf(line)) || lastCode.endsWith(u'\\') || lastCode.startsWith(u'@'))
        return std::nullopt;

    QTextBlock first = line;
    int balance = bracketBalance(lastCode);
    // For `f(1,` above `2)` the balance goes from -1 to 0, and both lines are taken. An empty line
    // starts nothing, so from one just below a block the search climbs to the block's first line.
    while (balance < 0 || !startsStatement(first)) {
        if (!first.previous().isValid()) {
            // A stray closing bracket is this line's own error, and no reason to run everything above it.
            first = balance < 0 ? line : first;
            break;
        }
        first = first.previous();
        balance += bracketBalance(codeOf(first, language));
    }
    if (balance > 0)
        return std::nullopt;
    QTextCursor statement(first);
    // The block length counts the paragraph separator, which stays out of the selection.
    statement.setPosition(line.position() + line.length() - 1, QTextCursor::KeepAnchor);
    return statement;
}

} // namespace tavrik
