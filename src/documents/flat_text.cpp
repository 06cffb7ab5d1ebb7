#include "documents/flat_text.h"

#include "documents/long_lines.h"
#include "documents/rich_content.h"
#include "documents/table_pieces.h"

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
        if (isJoint(block))
            continue;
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

/// What Qt's text holds where a frame, such as a table, begins and ends; each ends a block, as a paragraph end does.
constexpr QChar frameStart = u'\uFDD0';
constexpr QChar frameEnd = u'\uFDD1';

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

// Walks the characters rather than the fragments of each block: a passage is a few characters among the many
// fragments of a long paragraph, and going over all of them for each passage made collapsing a guide's passages take
// minutes. Only a block end, a picture, a line separator and a wrap point ask the document for their format.
std::string flatText(const QTextCursor& range)
{
    QTextDocument& document = *range.document();
    const int start = range.selectionStart();
    const QString text = range.selectedText();
    QTextCursor at(&document);
    QString flat;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar c = text[index];
        const int position = start + int(index);
        if (c == QChar::ParagraphSeparator || c == frameStart || c == frameEnd) {
            // Between two pieces of a table, one row ends where the next begins.
            if (c == frameEnd && isJoint(document.findBlock(position + 1)))
                continue;
            flat += document.findBlock(position + 1).blockFormat().boolProperty(softBreakProperty) ? u'\v' : u'\r';
            continue;
        }
        if (c != QChar::ObjectReplacementCharacter && c != QChar::LineSeparator && c != wrapPoint) {
            flat += c;
            continue;
        }
        at.setPosition(position + 1);
        const QTextCharFormat format = at.charFormat();
        if (c == QChar::ObjectReplacementCharacter)
            flat += spelling(embeddedOf(format));
        else if (c == QChar::LineSeparator)
            flat += u'\v';
        else if (!format.boolProperty(wrapPointProperty))
            flat += c;
    }
    return flat.toStdString();
}

std::string visibleText(const QTextCursor& range, bool asSource)
{
    QString visible;
    forEachLine(
        range,
        [&](const QTextBlock&, bool followsText) {
            if (followsText)
                visible += u'\n';
        },
        [&](const QString& text, const QTextCharFormat& format) {
            if (!asSource)
                visible += QString(text).replace(QChar::LineSeparator, u'\n');
            else if (format.boolProperty(heldParagraphSeparatorProperty))
                visible += QString(text).replace(QChar::LineSeparator, QChar::ParagraphSeparator);
            else
                visible += text;
        });
    return visible.remove(QChar::ObjectReplacementCharacter).toStdString();
}

} // namespace tavrik
