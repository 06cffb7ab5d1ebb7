#pragma once

#include "documents/rich_content.h"

#include <QSize>

#include <cstddef>
#include <string_view>

class QTextDocument;

namespace tavrik {

/// Keeps what is inserted into a document within what the layout can take.
///
/// Qt's text layout never ends once a line reaches 2^23 pixels from the top of a document or a table cell, and a few
/// bytes of a file can ask for a page of spacing, a page-high letter or a page-sized picture. This adds up how tall
/// the content could be at its narrowest, in the order it is laid out; once that nears the limit, what follows keeps
/// the plain formats: no spacing, no size of its own, and pictures a line high. Its text stays whole.
///
/// The paragraphs outside tables take on the format of the paragraph they are inserted into, `inherited`; when that
/// one holds text already, `intoText`, it keeps its spacing.
void keepWithinLayout(RichContent& content, const QTextBlockFormat& inherited, bool intoText);

/// Beside the sizes that a file asks for, the number of lines counts: a document takes at most this many lines on the
/// screen, where a long line counts for the lines that it wraps into in a narrow view.
inline constexpr std::size_t mostScreenLines = 300'000;

/// The most cells a document takes in one table, however few lines they take: each cell is a paragraph of its own, and
/// a table of a few hundred thousand cells takes many seconds to lay out and hundreds of megabytes.
inline constexpr std::size_t mostTableCells = 50'000;

/// The rows and columns of the largest table of the content, by its number of cells.
std::pair<std::size_t, std::size_t> largestTable(const RichContent& content);

/// About how many lines each takes on the screen at the least.
std::size_t screenLines(std::string_view text);
std::size_t screenLines(const RichContent& content);
std::size_t screenLines(const QTextDocument& document);
/// The length of the longest beginning of the text, in whole lines, that takes at most `budget` lines on the screen;
/// all of it when it all does.
std::size_t wholeLinesWithin(std::string_view text, std::size_t budget);

/// Lays out a document whose layout has been put off, a piece at a time from the top, and tells `progress` how far it
/// has come after each piece, so that a long layout can let the window paint. Each piece of a table is laid out whole.
void layOutInSteps(QTextDocument& document, const LoadProgress& progress);
/// The same down to the paragraph that holds `position`, unless the layout has reached it already.
void layOutUpTo(QTextDocument& document, int position, const LoadProgress& progress);
/// Whether the layout has reached the paragraph that holds `position`, or the document is not laid out at all.
bool laidOutTo(const QTextDocument& document, int position);

/// The memory that the decoded pictures of one document may take.
class PictureAllowance {
public:
    /// False when there is no room left for a picture of this size.
    bool admit(QSize size);

private:
    qint64 pixels_ = 0;
};

} // namespace tavrik
