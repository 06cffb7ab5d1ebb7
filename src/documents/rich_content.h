#pragma once

#include "documents/embedded.h"

#include <QTextBlockFormat>
#include <QTextCursor>

#include <functional>
#include <variant>
#include <vector>

namespace tavrik {

/// Marks a block that follows a line break instead of a paragraph end. Qt lays a paragraph out as a whole, so lines
/// joined by U+2028 would make every message in a long Trace slower than the one before.
inline constexpr int softBreakProperty = QTextFormat::UserProperty;

inline constexpr int twipsPerPoint = 20;
inline constexpr int twipsPerPixel = 15;

/// 22 inches, the side of the largest page that a writer offers. No length in a document need be longer, so a reader
/// clamps every length it hands to the layout to this.
inline constexpr int largestPageTwips = 31680;

/// A picture's size as shown, scaled down to the largest page when it is larger.
inline QSizeF withinLargestPage(QSizeF size)
{
    constexpr double page = double(largestPageTwips) / twipsPerPixel;
    return size.width() <= page && size.height() <= page ? size : size.scaled(page, page, Qt::KeepAspectRatio);
}

/// The colour of text that was given none.
inline constexpr QColor defaultTextColor{184, 4, 0};

/// A stretch of a document between the RTF reader and the editor.
struct Run {
    enum class Type { Text, Hidden, Object, LineBreak, ParagraphBreak, End };

    Type type = Type::Text;
    QString text;
    QTextCharFormat format;
    QTextBlockFormat paragraph; ///< of the paragraph that a break or the end closes
    Embedded object;
};

using Flow = std::vector<Run>;

/// Where a cell of a row ends, and how it joins its neighbours. RTF writes a merged cell as one whose edges span the
/// columns of other rows, or as cells marked to join the one before them or the one above them.
struct CellLayout {
    int rightEdge = 0; ///< in twips
    bool joinsLeft = false;
    bool joinsAbove = false;
    std::string words; ///< the cell's borders and shading as they were written, to be written back
};

struct TableRow {
    std::vector<Flow> cells;
    std::vector<CellLayout> layouts;
    int cellGap = 0;
};

/// Marks the number of a footnote or endnote, which the note that follows it numbers anew when it is read. It holds
/// the word that says how the file numbers notes of its kind, such as "aftnnrlc".
inline constexpr int noteMarkProperty = QTextFormat::UserProperty + 4;

/// A paragraph of a list holds its list's number and its level, such as "2 0", and the group of that level as the file
/// wrote it; its label is marked as such, so that the writer gives it back as the list's.
inline constexpr int listItemProperty = QTextFormat::UserProperty + 5;
inline constexpr int listLevelProperty = QTextFormat::UserProperty + 6;
inline constexpr int listLabelProperty = QTextFormat::UserProperty + 7;

/// The text of a note, shown after its mark and written back by the note's own group.
inline constexpr int noteTextProperty = QTextFormat::UserProperty + 8;
inline constexpr QColor noteTextColor{110, 110, 110};

/// The words of a cell's borders and shading, kept in its format for the save.
inline constexpr int cellWordsProperty = QTextFormat::UserProperty + 3;

using Table = std::vector<TableRow>;
using RichContent = std::vector<std::variant<Flow, Table>>;

/// Told, now and then during a long load, how much of it is done, from 0 to 1.
using LoadProgress = std::function<void(double done)>;

/// Replaces the cursor's selection in one undo step. Marker text among the hidden runs becomes buttons, and sizes are
/// reduced where the content would be taller than the layout can take.
void insertContent(QTextCursor& cursor, RichContent content, const LoadProgress& progress = {});

enum class Break { Line, Paragraph };

void insertBreak(QTextCursor& cursor, Break kind);

/// Inserts text whose line feeds and carriage returns become `lineEnd`, and whose vertical tabs become line breaks.
void insertLines(QTextCursor& cursor, QStringView text, const QTextCharFormat& format, Break lineEnd,
                 const LoadProgress& progress = {});

/// Inserts lines of program source, which end only at line feeds and carriage returns, as Python reads them; a vertical
/// tab, a form feed and the Unicode separators are characters of their line.
void insertSourceLines(QTextCursor& cursor, QStringView text, const QTextCharFormat& format);

} // namespace tavrik
