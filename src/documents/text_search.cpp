#include "documents/text_search.h"

#include "documents/long_lines.h"

#include <QRegularExpression>
#include <QTextBlock>

#include <optional>

namespace tavrik {

namespace {

/// The text to find, with room for a wrap point between any two of its characters when the document holds some. A
/// whole word is bounded in the expression itself: Qt's own check tries again one character further on after each
/// match inside a word, and matches the expression anew over the whole line each time, which in a long line takes for
/// ever.
QRegularExpression expressionOf(const TextSearch& search, bool acrossWrapPoints)
{
    const QString letter = uR"([\p{L}\p{N}])"_qs;
    const QString wrap = acrossWrapPoints ? QString(wrapPoint) + u'?' : QString();
    QString pattern;
    if (search.wholeWord)
        pattern = u"(?<!"_qs + letter + u')' + (acrossWrapPoints ? u"(?<!"_qs + letter + wrapPoint + u')' : QString());
    const QList<uint> characters = search.text.toUcs4();
    for (qsizetype index = 0; index < characters.size(); ++index) {
        if (index > 0)
            pattern += wrap;
        pattern +=
            QRegularExpression::escape(QString::fromUcs4(reinterpret_cast<const char32_t*>(&characters[index]), 1));
    }
    if (search.wholeWord)
        pattern += u"(?!"_qs + wrap + letter + u')';
    return QRegularExpression(pattern, search.matchCase ? QRegularExpression::NoPatternOption
                                                        : QRegularExpression::CaseInsensitiveOption);
}

struct Match {
    int start;
    int end;
};

/// The first match at or after `from`, or the last one before it, within a paragraph. It goes by positions: the
/// cursor that Qt's own search returns has the text laid out down to the match, all in one go.
std::optional<Match> findMatch(const QTextDocument& document, const QRegularExpression& expression, int from,
                               bool backward)
{
    const int position = backward ? from - 1 : from;
    if (position < 0)
        return std::nullopt;
    QTextBlock block = document.findBlock(position);
    qsizetype offset = position - block.position();
    while (block.isValid()) {
        // A no-break space is found as a blank.
        const QString text = block.text().replace(QChar::Nbsp, u' ');
        QRegularExpressionMatch found;
        const qsizetype at =
            backward ? text.lastIndexOf(expression, offset, &found) : text.indexOf(expression, offset, &found);
        if (at >= 0)
            return Match{block.position() + int(at), block.position() + int(at + found.capturedLength())};
        block = backward ? block.previous() : block.next();
        offset = backward ? block.length() - 1 : 0;
    }
    return std::nullopt;
}

} // namespace

bool findText(Document& document, const TextSearch& search, SearchFrom from)
{
    if (search.text.isEmpty())
        return false;
    const QTextCursor selection = document.selection();
    const int start = from == SearchFrom::Top            ? 0
                      : from == SearchFrom::SelectionEnd ? selection.selectionEnd()
                                                         : selection.selectionStart();
    const bool wrapped = search.text.size() > 1 && document.toRawText().contains(wrapPoint);
    const auto match = findMatch(document, expressionOf(search, wrapped), start, from == SearchFrom::BeforeSelection);
    if (match)
        document.select(match->start, match->end);
    return match.has_value();
}

void replaceSelection(Document& document, const TextSearch& search, const QString& replacement)
{
    if (!document.selection().hasSelection())
        return;
    document.insertPlain(replacement.toStdString());
    findText(document, search, SearchFrom::SelectionEnd);
}

} // namespace tavrik
