/*
 * Cuts long unbroken stretches of text as they are inserted, and hides the cuts again on reading.
 * Program source is first divided at its paragraph separators, and each piece then goes through
 * the same routine as other text. What was added is known later by a property in the character
 * format, so a reader must pass a fragment's text together with its own format. Removal works
 * apart from this, on the layouts of the paragraphs.
 */
#include "documents/long_lines.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

namespace tavrik {

namespace {

/// A wrap point may not part a character from its combining marks, nor the halves of a surrogate pair.
bool startsCharacter(QChar c)
{
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return false;
    default:
        return !c.isLowSurrogate();
    }
}

} // namespace

void insertSourceText(QTextCursor& cursor, QStringView text, const QTextCharFormat& format)
{
    QTextCharFormat held = format;
    held.setProperty(heldParagraphSeparatorProperty, true);
    for (qsizetype separator; (separator = text.indexOf(QChar::ParagraphSeparator)) >= 0;) {
        insertWrappable(cursor, text.first(separator), format);
        cursor.insertText(QString(QChar::LineSeparator), held);
        text = text.sliced(separator + 1);
    }
    insertWrappable(cursor, text, format);
}

void insertWrappable(QTextCursor& cursor, QStringView text, const QTextCharFormat& format)
{
    if (text.size() <= longestUnbrokenStretch) {
        cursor.insertText(text.toString(), format);
        return;
    }
    QTextCharFormat pointFormat = format;
    pointFormat.setProperty(wrapPointProperty, true);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype written = 0;
    qsizetype lastBreak = 0;
    for (qsizetype next = breaks.toNextBoundary(); next >= 0; next = breaks.toNextBoundary()) {
        // With no break in 1200 characters, cuts fall at 512 and 1024, and the last 176 stay
        // whole. `cut` lies before `next`, so the index is within the text.
        while (next - lastBreak > longestUnbrokenStretch) {
            qsizetype cut = lastBreak + longestUnbrokenStretch;
            while (cut > lastBreak && !startsCharacter(text[cut]))
                --cut;
            // The stretch holds no place to cut, as in a long run of combining marks, so it stays
            // whole; going on would never move `lastBreak`.
            if (cut == lastBreak)
                break;
            cursor.insertText(text.sliced(written, cut - written).toString(), format);
            cursor.insertText(QString(wrapPoint), pointFormat);
            written = lastBreak = cut;
        }
        lastBreak = next;
    }
    cursor.insertText(text.sliced(written).toString(), format);
}

QString withoutWrapPoints(QString text, const QTextCharFormat& format)
{
    // Without the property a zero-width space belongs to the text itself and is kept.
    if (format.boolProperty(wrapPointProperty))
        text.remove(wrapPoint);
    return text;
}

void removeSelection(QTextCursor& cursor)
{
    if (!cursor.hasSelection())
        return;
    // The lines are laid out afresh after the edit anyway.
    const QTextDocument& document = *cursor.document();
    const QTextBlock last = document.findBlock(cursor.selectionEnd());
    for (QTextBlock block = document.findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
        if (block.length() > longestUnbrokenStretch && block.layout())
            block.layout()->clearLayout();
        if (block == last)
            break;
    }
    cursor.removeSelectedText();
}

} // namespace tavrik
