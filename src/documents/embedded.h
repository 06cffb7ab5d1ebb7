#pragma once

#include "documents/marker.h"

#include <QImage>
#include <QTextImageFormat>

#include <cstddef>
#include <optional>
#include <string>

namespace tavrik {

/// What one object character of a document stands for: a picture, a button, or a run of hidden text.
///
/// The character's format names a record in a table of the GUI thread. Records never change, so undo needs to know
/// nothing of them, and payloads never enter the text layout. A record goes once no document can show it any more,
/// neither in its text nor through undo; the clipboard holds RTF, which carries the pictures themselves.
struct Embedded {
    QImage picture;         ///< null when nothing is shown
    QSizeF size;            ///< as shown, in pixels; the picture's own when invalid
    std::string foreignRtf; ///< the group of a picture that cannot be drawn here, saved back unchanged
    std::optional<ButtonMarker> marker;
    std::string hiddenText;

    bool isVisible() const { return !picture.isNull(); }
};

/// Enters a record and returns the format of a character that stands for it.
QTextImageFormat embed(Embedded record);

/// Inserts a character for the record; the cursor keeps the format it had for what is typed next.
void insertEmbedded(QTextCursor& cursor, const QTextImageFormat& format);

/// The record behind an object character. Text typed next to one inherits its format, so the caller checks first that
/// the character is U+FFFC.
const Embedded* embeddedOf(const QTextCharFormat& format);
const Embedded* embeddedNamed(const QString& name);
const Embedded* embeddedAt(const QTextDocument& document, int position);

/// Drops the records that no document can show any more. It runs when a document that held one goes, when one forgets
/// its edits, and after the table has grown; the caller holds no record across it.
void releaseUnreachable();

/// How many records the table holds.
std::size_t embeddedCount();

/// The format without what makes it an object's.
QTextCharFormat textFormatOf(QTextCharFormat format);

} // namespace tavrik
