#include "documents/flat_text.h"

#include "documents/long_lines.h"
#include "documents/rich_content.h"

#include <QTextBlock>

namespace tavrik {

namespace {

/// Calls `visit` with each block that the selection touches, and then with the selected part of each of its fragments
/// and its format. Wrap points are left out.
template <typename VisitBlock, typename VisitText>
void forEachLine(const QTextCursor& range, VisitBlock visitBlock, VisitText visitText)
{
    const int start = range.selectionStart();
    const int end = range.selectionEnd();
    for (QTextBlock block = range.document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        visitBlock(block, std::max(start, block.position()) > start);
        for (auto item = block.begin(); !item.atEnd(); ++item) {
            const QTextFragment fragment = item.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from < to)
                visitText(withoutWrapPoints(fragment.text().mid(from - fragment.position(), to - from),
                                            fragment.charFormat()),
                          fragment.charFormat());
        }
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
    forEachLine(
        range,
        [&](const QTextBlock& block, bool followsText) {
            if (followsText)
                flat += block.blockFormat().boolProperty(softBreakProperty) ? u'\v' : u'\r';
        },
        [&](const QString& text, const QTextCharFormat& format) {
            for (const QChar c : text) {
                if (c == QChar::ObjectReplacementCharacter)
                    flat += spelling(embeddedOf(format));
                else
                    flat += c == QChar::LineSeparator ? QChar(u'\v') : c;
            }
        });
    return flat.toStdString();
}

std::string visibleText(const QTextCursor& range)
{
    QString visible;
    forEachLine(
        range,
        [&](const QTextBlock&, bool followsText) {
            if (followsText)
                visible += u'\n';
        },
        [&](const QString& text, const QTextCharFormat&) { visible += text; });
    return visible.remove(QChar::ObjectReplacementCharacter).replace(QChar::LineSeparator, u'\n').toStdString();
}

} // namespace tavrik
