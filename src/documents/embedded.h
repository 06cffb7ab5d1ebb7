#pragma once

#include "documents/marker.h"

#include <QImage>
#include <QTextImageFormat>

#include <optional>
#include <string>

namespace tavrik {

/// What one object character of a document stands for: a picture, a button, or a run of hidden text.
///
/// The character's format names a record in a table that lives for the whole run. Records never change, so undo and
/// the clipboard need to know nothing of them, and payloads never enter the text layout.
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

/// The format without what makes it an object's.
QTextCharFormat textFormatOf(QTextCharFormat format);

} // namespace tavrik
