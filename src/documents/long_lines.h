#pragma once

// Qt's text layout spends more than linear time on a long line in two places, and these helpers keep it linear.
//
// Breaking a line without a break opportunity measures to the end of that stretch of text for every screen line it
// makes: a million letters without a blank took minutes. So a stretch longer than `longestUnbrokenStretch` gets a wrap
// point after every so many characters: an invisible zero-width space that Qt may break at. Wrap points are left out
// wherever a document's text is read, copied or saved, so the text stays as it came.
//
// Removing text from a laid-out line goes through the line's screen lines once for every few hundred characters.

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

namespace tavrik {

inline constexpr qsizetype longestUnbrokenStretch = 512;

/// A wrap point is U+200B with this property. Text typed next to one inherits its format, so only the character
/// itself counts as a wrap point.
inline constexpr int wrapPointProperty = QTextFormat::UserProperty + 1;
inline constexpr QChar wrapPoint = u'\u200B';

/// Inserts text without line ends, with wrap points where it needs them.
void insertWrappable(QTextCursor& cursor, QStringView text, const QTextCharFormat& format);

/// To Python a paragraph separator (U+2029) in a line of program source is a character like any other, which Qt would
/// make the end of a paragraph: it is held as a line separator (U+2028) with this property, and read back as itself.
inline constexpr int heldParagraphSeparatorProperty = QTextFormat::UserProperty + 11;

/// Inserts a line of program source as `insertWrappable` does, every character of it as itself.
void insertSourceText(QTextCursor& cursor, QStringView text, const QTextCharFormat& format);

/// The text of a fragment of a document, without its wrap points.
QString withoutWrapPoints(QString text, const QTextCharFormat& format);

/// Removes the selected text.
void removeSelection(QTextCursor& cursor);

} // namespace tavrik
