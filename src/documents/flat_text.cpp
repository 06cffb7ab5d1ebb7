#include "documents/flat_text.h"

#include "documents/rich_content.h"

#include <QTextBlock>

namespace tavrik {

namespace {

/// Calls `visit` with the selected part of each block and the position at which that part starts.
template <typename Visit>
void forEachLine(const QTextCursor& range, Visit visit)
{
    const int start = range.selectionStart();
    const int end = range.selectionEnd();
    for (QTextBlock block = range.document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        const int from = std::max(start, block.position());
        visit(block, block.text().mid(from - block.position(), end - from), from);
    }
}

QString spelling(const Embedded* record)
{
    if (!record)
        return {};
    std::string text = record->marker ? record->marker->head() : record->hiddenText;
    if (record->isVisible())
        text += ' ';
    if (record->marker && record->marker->hasStop)
        text += ButtonMarker::stopText;
    return QString::fromStdString(text);
}

} // namespace

std::string flatText(const QTextCursor& range)
{
    QString flat;
    forEachLine(range, [&](const QTextBlock& block, const QString& text, int position) {
        if (position > range.selectionStart())
            flat += block.blockFormat().boolProperty(softBreakProperty) ? u'\v' : u'\r';
        for (const QChar c : text) {
            if (c == QChar::ObjectReplacementCharacter)
                flat += spelling(embeddedAt(*range.document(), position));
            else
                flat += c == QChar::LineSeparator ? QChar(u'\v') : c;
            ++position;
        }
    });
    return flat.toStdString();
}

std::string visibleText(const QTextCursor& range)
{
    QString visible;
    forEachLine(range, [&](const QTextBlock&, const QString& text, int position) {
        if (position > range.selectionStart())
            visible += u'\n';
        visible += text;
    });
    return visible.remove(QChar::ObjectReplacementCharacter).replace(QChar::LineSeparator, u'\n').toStdString();
}

} // namespace tavrik
