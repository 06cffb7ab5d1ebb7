#include "documents/flat_text.h"

#include "documents/long_lines.h"
#include "documents/rich_content.h"
#include "documents/table_pieces.h"

#include <QTextBlock>

#include <algorithm>

namespace tavrik {

namespace {

/// Calls `visit` with each block that the characters from `start` to `end` touch, and then with the part of each of
/// its fragments among them and its format. Wrap points are left out. It goes by positions, not by a cursor, since a
/// cursor placed at the end of a long document has Qt lay the whole text out first.
template <typename VisitBlock, typename VisitText>
void forEachLine(const QTextDocument& document, int start, int end, VisitBlock visitBlock, VisitText visitText)
{
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() <= end;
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

/// The formats of the characters of a document at positions that only grow, found without a cursor.
class FormatWalk {
public:
    explicit FormatWalk(const QTextDocument& document) : document_(document) {}

    QTextCharFormat at(int position)
    {
        if (!block_.isValid() || position >= block_.position() + block_.length()) {
            block_ = document_.findBlock(position);
            fragment_ = block_.begin();
        }
        for (; !fragment_.atEnd(); ++fragment_) {
            const QTextFragment fragment = fragment_.fragment();
            if (position < fragment.position() + fragment.length())
                return fragment.position() <= position ? fragment.charFormat() : QTextCharFormat();
        }
        return {};
    }

private:
    const QTextDocument& document_;
    QTextBlock block_;
    QTextBlock::iterator fragment_;
};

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
    FormatWalk formats(document);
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
        const QTextCharFormat format = formats.at(position);
        if (c == QChar::ObjectReplacementCharacter)
            flat += spelling(embeddedOf(format));
        else if (c == QChar::LineSeparator)
            flat += u'\v';
        else if (!format.boolProperty(wrapPointProperty))
            flat += c;
    }
    return flat.toStdString();
}

std::optional<std::string> plainText(const QTextDocument& document, bool asSource)
{
    QString raw = document.toRawText();
    // A line separator of a source may stand for a paragraph separator, which only its format tells.
    const bool plain = std::none_of(raw.cbegin(), raw.cend(), [asSource](QChar c) {
        return c == QChar::ObjectReplacementCharacter || c == frameStart || c == frameEnd || c == wrapPoint ||
               (asSource && c == QChar::LineSeparator);
    });
    if (!plain)
        return std::nullopt;
    raw.replace(QChar::ParagraphSeparator, u'\n');
    if (!asSource)
        raw.replace(QChar::LineSeparator, u'\n');
    return raw.toStdString();
}

std::string visibleText(const QTextDocument& document, int start, int end, bool asSource)
{
    QString visible;
    forEachLine(
        document, start, end,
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

std::string visibleText(const QTextCursor& range, bool asSource)
{
    return visibleText(*range.document(), range.selectionStart(), range.selectionEnd(), asSource);
}

} // namespace tavrik
