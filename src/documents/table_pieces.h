#pragma once

#include <QTextBlock>
#include <QTextTableFormat>

class QTextTable;

namespace tavrik {

/// A long table is held as consecutive tables of a few hundred rows, its pieces: Qt lays a table out as a whole, at
/// once, and again after each edit in it, which for a table of thousands of rows holds the window for a second. The
/// pieces have the same columns, and each after the first is marked as continuing the one above it and drawn up over
/// the borders that the two would show twice. Qt keeps a paragraph between two tables; between pieces it is a joint,
/// of no height, which holds no text and which the caret passes over. Whatever reads the document reads the pieces as
/// one table.
inline constexpr int tableContinuesProperty = QTextFormat::UserProperty + 9;
inline constexpr int tableJointProperty = QTextFormat::UserProperty + 10;

/// About how many cells a piece holds; a piece has one row at the least, and a cell that spans rows stays in one.
inline constexpr int cellsPerPiece = 900;

QTextTableFormat continuingFormat(QTextTableFormat format);

/// Makes the paragraph between `above` and the piece that follows it a joint.
void markJoint(const QTextTable& above);

/// True for the paragraph between a table and the piece that continues it.
bool isJoint(const QTextBlock& block);

/// Where an edit took out a piece, the joint or the piece beside it that has lost its neighbour becomes a plain
/// paragraph or table again, in the edit's undo step: a paragraph of no height would take typed text out of sight.
void mendPiecesAround(QTextDocument& document, int position);

/// The piece that continues `table`, or the one that it continues; null where there is none.
QTextTable* nextPiece(const QTextTable& table);
QTextTable* previousPiece(const QTextTable& table);

} // namespace tavrik
