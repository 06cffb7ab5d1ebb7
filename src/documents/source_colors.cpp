/*
 * Colours source code in a text document and writes it as HTML. Lines are scanned one after
 * another into spans of ink, and the state in which a line ends, such as inside a long string, is
 * where the scan of the next one starts. In a document that state is kept as the block's user
 * state, so colouring can resume at a later line without scanning from the top. The HTML path
 * carries it in a local variable instead.
 */
#include "documents/source_colors.h"

#include "documents/long_lines.h"
#include "documents/rich_content.h"

#include "platform/text.h"
#include "pylink/client.h"
#include "shell/qt_text.h"

#include <QTextDocument>
#include <fmt/printf.h>

namespace tavrik {

namespace {

constexpr std::string_view htmlTextColor = "#333333";

/// Spans that look right already are left alone, which keeps a keystroke's undo step small.
void applyInks(QTextCursor& cursor, QTextBlock line, const ScannedLine& scanned)
{
    // The formats are read once before the changes; what is merged below alters colour and slant,
    // not positions.
    const QList<QTextLayout::FormatRange> present = line.textFormats();
    auto first = present.begin();
    for (const InkSpan& span : scanned.spans) {
        QTextCharFormat wanted;
        wanted.setForeground(inkColor(span.ink));
        wanted.setFontItalic(scanned.italic);

        // Spans and ranges both run from left to right, so ranges that end before this span are of
        // no use to later ones either. `first` never moves back.
        while (first != present.end() && first->start + first->length <= span.start)
            ++first;
        bool right = true;
        for (auto range = first; range != present.end() && range->start < span.start + span.length; ++range)
            right &= range->format.foreground() == wanted.foreground() && range->format.fontItalic() == scanned.italic;
        if (right)
            continue;
        cursor.setPosition(line.position() + span.start);
        cursor.setPosition(cursor.position() + span.length, QTextCursor::KeepAnchor);
        // Merging sets only colour and slant and leaves the font and other properties as they
        // were.
        cursor.mergeCharFormat(wanted);
    }
    // The state is stored even if no span had to change, because the line below starts from it.
    line.setUserState(static_cast<int>(scanned.end));
}

std::string htmlOf(QStringView text)
{
    // The order counts: escaping must come before `&nbsp;` is put in, or its ampersand would be
    // escaped too, and tabs must become blanks before blanks are replaced.
    QString html = text.toString().toHtmlEscaped().replace(u'\t', u"    "_qs).replace(u' ', u"&nbsp;"_qs);
    std::ranges::replace_if(
        html, [](QChar c) { return c < u' '; }, QChar(u'·'));
    return html.toStdString();
}

std::string spanSwitch(std::string_view color)
{
    // Closing one span and opening another keeps the number of open spans the same, which the
    // fixed closing tags of pyToHtml() depend on.
    return fmt::format("</span><span  style=\"color:{};\">", color);
}

} // namespace

QColor inkColor(Ink ink)
{
    switch (ink) {
    case Ink::Keyword:
        return {194, 21, 69};
    case Ink::Builtin:
        return {255, 102, 0};
    case Ink::Attribute:
        return {5, 124, 180};
    case Ink::OtherWord:
        return {0, 0, 255};
    case Ink::Comment:
        return {0, 128, 0};
    case Ink::String:
        return {194, 58, 255};
    case Ink::Plain:
        break;
    }
    return Qt::black;
}

ScanState endStateOf(const QTextBlock& line)
{
    // Qt gives -1 for a block whose state was never set, and the block before the first one is
    // invalid; both start as plain code.
    return line.isValid() && line.userState() >= 0 ? static_cast<ScanState>(line.userState()) : ScanState::Plain;
}

ScanState colorSourceLine(const QTextBlock& line, Language language, const AttributeTest& hasAttribute)
{
    // A cursor made from a block selects nothing and stands at its start, so the range covers just
    // this line.
    return colorSource(QTextCursor(line), language, hasAttribute);
}

ScanState colorSource(const QTextCursor& range, Language language, const AttributeTest& hasAttribute)
{
    // The attribute test may wait for Python and repaint meanwhile, so all scanning precedes the edit block.
    const QTextBlock first = range.document()->findBlock(range.selectionStart());
    ScanState state = endStateOf(first.previous());
    std::vector<std::pair<QTextBlock, ScannedLine>> lines;
    // A line counts as soon as the selection reaches its start, so a selection that ends at the
    // very beginning of a line colours that line too.
    for (QTextBlock line = first; line.isValid() && line.position() <= range.selectionEnd(); line = line.next())
        state = lines.emplace_back(line, scanSourceLine(line.text(), language, state, hasAttribute)).second.end;

    QTextCursor cursor(range.document());
    // Joining the previous edit block lets one undo take back the typing together with its
    // colours.
    cursor.joinPreviousEditBlock();
    for (const auto& [line, scanned] : lines)
        applyInks(cursor, line, scanned);
    cursor.endEditBlock();
    // Lines below the range are not touched. The returned state lets a caller tell whether they
    // now start differently.
    return state;
}

void insertColoredSource(QTextCursor& cursor, QStringView text, Language language, const QTextCharFormat& base,
                         const std::function<void(double done)>& progress)
{
    constexpr int linesAStep = 1000;
    int lines = 0;
    cursor.beginEditBlock();
    ScanState state = endStateOf(cursor.block().previous());
    const auto insertLine = [&](QStringView line) {
        // No attribute test is passed, so the scan of inserted text does not ask Python.
        const ScannedLine scanned = scanSourceLine(line, language, state);
        for (const InkSpan& span : scanned.spans) {
            QTextCharFormat format = base;
            format.setForeground(inkColor(span.ink));
            format.setFontItalic(scanned.italic);
            insertSourceText(cursor, line.sliced(span.start, span.length), format);
        }
        state = scanned.end;
        // This must happen before the paragraph break, which moves the cursor to the next block.
        cursor.block().setUserState(static_cast<int>(state));
    };
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Python ends a line only there; a vertical tab is a blank to it.
        if (c != u'\n' && c != u'\r')
            continue;
        insertLine(text.sliced(start, i - start));
        insertBreak(cursor, Break::Paragraph);
        if (progress && ++lines % linesAStep == 0)
            progress(static_cast<double>(i) / static_cast<double>(text.size()));
        // `\r\n` is one line end: in "a\r\nb" the break is found at 1, the line feed at 2 is
        // skipped and the next line starts at 3.
        if (text.sliced(i).startsWith(u"\r\n"))
            ++i;
        start = i + 1;
    }
    // What follows the last line end is inserted without a break; it is empty if the text ends
    // with one.
    insertLine(text.sliced(start));
    cursor.endEditBlock();
}

void colorPlainLine(const QTextBlock& line)
{
    QTextCursor cursor(line);
    cursor.joinPreviousEditBlock();
    // A block's length includes its separator, so "abc" has length 4 and its span covers 3.
    applyInks(cursor, line, {{{0, line.length() - 1, Ink::Plain}}});
    cursor.endEditBlock();
}

std::string pyToHtml(std::string_view source, Language language)
{
    std::string html = fmt::format("<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
                                   "<head><meta charset=\"utf-8\"/><title></title></head>\n<body>\n"
                                   "<span style=\"font-family:Consolas;font-size:11pt;\">\n"
                                   "<span style=\"color:{};\">\n",
                                   htmlTextColor);
    ScanState state = ScanState::Plain;
    bool firstLine = true;
    for (const std::string_view text : splitLines(source)) {
        // Empty lines leave no trace in the HTML, and the scan state passes over them unchanged.
        if (text.empty())
            continue;
        // The break goes in front of every written line but the first, so none trails at the end.
        if (!std::exchange(firstLine, false))
            html += fmt::format("\n</span><br><span  style=\"color:{};\"> ", htmlTextColor);
        const QString line = toQString(text);
        const ScannedLine scanned = scanSourceLine(line, language, state);
        for (const InkSpan& span : scanned.spans) {
            const std::string words = htmlOf(QStringView(line).sliced(span.start, span.length));
            // Plain words stay in the span that is already open. Other inks close it, show the
            // words in their own span and reopen the default colour.
            html += span.ink == Ink::Plain
                        ? words
                        : spanSwitch(inkColor(span.ink).name().toStdString()) + words + spanSwitch(htmlTextColor);
        }
        state = scanned.end;
    }
    return html + "</span>\n</span>\n</body></html>\n";
}

AttributeTest AttributeCache::test()
{
    // The returned test refers to this cache, which must therefore outlive it and stay where it
    // is.
    return [this](const std::string& object, const std::string& attribute) {
        const std::string query = fmt::sprintf("hasattr(%s,'%s')\n", object, attribute);
        // The query text is the key, for instance `hasattr(os,'path')`, so Python is asked at most
        // once for a pair. The readiness check comes first and keeps evalText() from running
        // without Python.
        if (!known_.contains(query))
            known_[query] = isPythonReady() && evalText(query).starts_with("True");
        return known_[query];
    };
}

} // namespace tavrik
