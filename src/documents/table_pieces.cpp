/*
 * Links the consecutive tables that make up one long table, and clears the link where an edit has
 * parted them. A link is two marks, one on the paragraph between and one on the table below, and
 * piecesAround() accepts it when both are present and both tables touch the paragraph. isJoint(),
 * nextPiece() and previousPiece() rest on that test, and mendPiecesAround() removes marks that no
 * longer pass it.
 */
#include "documents/table_pieces.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <utility>

namespace tavrik {

namespace {

QTextTable* tableAt(QTextDocument& document, int position)
{
    if (position < 0 || position >= document.characterCount())
        return nullptr;
    QTextCursor at(&document);
    at.setPosition(position);
    return at.currentTable();
}

/// The pieces on either side of a paragraph, where it is a joint.
std::pair<QTextTable*, QTextTable*> piecesAround(const QTextBlock& block)
{
    // A length of 1 is the paragraph separator alone, so a paragraph with text is never a joint.
    if (block.length() != 1 || !block.blockFormat().boolProperty(tableJointProperty))
        return {};
    QTextDocument& document = *const_cast<QTextDocument*>(block.document());
    QTextTable* above = tableAt(document, block.position() - 1);
    QTextTable* below = tableAt(document, block.position() + 1);
    // For a joint at 40, the table above must end at 39 and the one below begin at 41. A paragraph
    // inside a cell fails this, as tableAt() finds the table around it.
    if (!above || !below || above->lastPosition() + 1 != block.position() ||
        below->firstPosition() - 1 != block.position() || !below->format().boolProperty(tableContinuesProperty))
        return {};
    return {above, below};
}

} // namespace

QTextTableFormat continuingFormat(QTextTableFormat format)
{
    // mendPiecesAround() takes back this mark and the top margin, so a further property set here
    // would have to be cleared there too.
    format.setProperty(tableContinuesProperty, true);
    // The bottom border of the piece above and that of its last row's cells lie where the top borders of this piece
    // and of its first row's cells would be.
    format.setTopMargin(-2 * format.border());
    return format;
}

// isJoint() is true for the paragraph only once the table below bears its own mark as well.
void markJoint(const QTextTable& above)
{
    QTextBlockFormat joint;
    joint.setLineHeight(0, QTextBlockFormat::FixedHeight);
    joint.setProperty(tableJointProperty, true);
    QTextCursor at(above.document());
    at.setPosition(above.lastPosition() + 1);
    at.setBlockFormat(joint);
}

bool isJoint(const QTextBlock& block)
{
    return piecesAround(block).first != nullptr;
}

void mendPiecesAround(QTextDocument& document, int position)
{
    QTextCursor edit(&document);
    bool editing = false;
    // The edit block is opened at the first change, so a call that finds nothing to mend leaves
    // the undo history alone.
    const auto mend = [&](const auto& change) {
        if (!std::exchange(editing, true))
            edit.joinPreviousEditBlock();
        change();
    };
    QTextBlock block = document.findBlock(std::clamp(position, 0, document.characterCount() - 1));
    for (int checked = 0; checked < 2 && block.isValid(); ++checked, block = block.next()) {
        if (isJoint(block))
            continue;
        if (block.blockFormat().hasProperty(tableJointProperty)) {
            mend([&] {
                QTextBlockFormat plain = block.blockFormat();
                for (const int property :
                     {int(tableJointProperty), int(QTextFormat::LineHeight), int(QTextFormat::LineHeightType)})
                    plain.clearProperty(property);
                edit.setPosition(block.position());
                // Replaces the format as a whole; merging would leave the cleared properties in
                // place.
                edit.setBlockFormat(plain);
            });
        }
        QTextTable* below = tableAt(document, block.position() + block.length());
        // The position behind a paragraph may also lie in a table that encloses it, which must not
        // be changed.
        if (below && below->firstPosition() == block.position() + block.length() &&
            below->format().hasProperty(tableContinuesProperty)) {
            mend([&] {
                QTextTableFormat whole = below->format();
                whole.clearProperty(tableContinuesProperty);
                // Left in place, the negative margin would draw the table up over the paragraph
                // above it.
                whole.clearProperty(QTextFormat::FrameTopMargin);
                below->setFormat(whole);
            });
        }
    }
    if (editing)
        edit.endEditBlock();
}

QTextTable* nextPiece(const QTextTable& table)
{
    return piecesAround(table.document()->findBlock(table.lastPosition() + 1)).second;
}

QTextTable* previousPiece(const QTextTable& table)
{
    return piecesAround(table.document()->findBlock(table.firstPosition() - 1)).first;
}

} // namespace tavrik
