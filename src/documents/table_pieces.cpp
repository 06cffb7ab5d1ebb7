#include "documents/table_pieces.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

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
    if (block.length() != 1 || !block.blockFormat().boolProperty(tableJointProperty))
        return {};
    QTextDocument& document = *const_cast<QTextDocument*>(block.document());
    QTextTable* above = tableAt(document, block.position() - 1);
    QTextTable* below = tableAt(document, block.position() + 1);
    if (!above || !below || above->lastPosition() + 1 != block.position() ||
        below->firstPosition() - 1 != block.position() || !below->format().boolProperty(tableContinuesProperty))
        return {};
    return {above, below};
}

} // namespace

QTextTableFormat continuingFormat(QTextTableFormat format)
{
    format.setProperty(tableContinuesProperty, true);
    // The bottom border of the piece above and that of its last row's cells lie where the top borders of this piece
    // and of its first row's cells would be.
    format.setTopMargin(-2 * format.border());
    return format;
}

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

QTextTable* nextPiece(const QTextTable& table)
{
    return piecesAround(table.document()->findBlock(table.lastPosition() + 1)).second;
}

QTextTable* previousPiece(const QTextTable& table)
{
    return piecesAround(table.document()->findBlock(table.firstPosition() - 1)).first;
}

} // namespace tavrik
