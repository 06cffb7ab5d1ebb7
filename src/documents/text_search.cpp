#include "documents/text_search.h"

#include "documents/long_lines.h"

#include <QRegularExpression>

namespace tavrik {

namespace {

/// The text to find, with room for a wrap point between any two of its characters. A whole word is bounded in the
/// expression itself: Qt's own check tries again one character further on after each match inside a word, and
/// matches the expression anew over the whole line each time, which in a long line takes for ever.
QRegularExpression acrossWrapPoints(const TextSearch& search)
{
    const QString letter = uR"([\p{L}\p{N}])"_qs;
    const QString wrap = QString(wrapPoint);
    QString pattern;
    if (search.wholeWord)
        pattern = u"(?<!"_qs + letter + u")(?<!"_qs + letter + wrap + u')';
    const QList<uint> characters = search.text.toUcs4();
    for (qsizetype index = 0; index < characters.size(); ++index) {
        if (index > 0)
            pattern += QString(wrapPoint) + u'?';
        pattern +=
            QRegularExpression::escape(QString::fromUcs4(reinterpret_cast<const char32_t*>(&characters[index]), 1));
    }
    if (search.wholeWord)
        pattern += u"(?!"_qs + wrap + u'?' + letter + u')';
    return QRegularExpression(pattern, search.matchCase ? QRegularExpression::NoPatternOption
                                                        : QRegularExpression::CaseInsensitiveOption);
}

} // namespace

bool findText(Document& document, const TextSearch& search, SearchFrom from)
{
    QTextDocument::FindFlags flags;
    flags.setFlag(QTextDocument::FindCaseSensitively, search.matchCase);
    flags.setFlag(QTextDocument::FindWholeWords, search.wholeWord);
    flags.setFlag(QTextDocument::FindBackward, from == SearchFrom::BeforeSelection);

    const QTextCursor selection = document.selection();
    const int start = from == SearchFrom::Top            ? 0
                      : from == SearchFrom::SelectionEnd ? selection.selectionEnd()
                                                         : selection.selectionStart();
    const bool wrapped = search.text.size() > 1 && document.toRawText().contains(wrapPoint);
    if (wrapped)
        flags.setFlag(QTextDocument::FindWholeWords, false);
    const QTextCursor match =
        wrapped ? document.find(acrossWrapPoints(search), start, flags) : document.find(search.text, start, flags);
    if (!match.isNull())
        document.select(match);
    return !match.isNull();
}

void replaceSelection(Document& document, const TextSearch& search, const QString& replacement)
{
    if (!document.selection().hasSelection())
        return;
    document.insertPlain(replacement.toStdString());
    findText(document, search, SearchFrom::SelectionEnd);
}

} // namespace tavrik
