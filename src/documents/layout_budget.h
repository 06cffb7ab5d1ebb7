#pragma once

#include <QSizeF>
#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace tavrik {

/// Keeps what a reader hands to the layout within what the layout can take.
///
/// Qt's text layout never ends once a line reaches 2^23 pixels from the top of a document, and a few bytes of a file
/// can ask for a page of spacing, a page-high letter or a page-sized picture. The budget adds up how tall the content
/// read so far could be at its narrowest; once that nears the limit, what follows is handed over in the plain formats:
/// no spacing, no size of its own, and pictures a line high. Its text stays whole.
class LayoutBudget {
public:
    /// A table's column may be narrower than any letter, so there each character may take a line.
    enum class Column { View, Table };

    void chargeText(qsizetype characters, const QTextCharFormat& characterFormat, const QTextBlockFormat& paragraph,
                    Column column);
    /// A line or paragraph end, or the end of a table cell.
    void chargeLineEnd(const QTextCharFormat& characterFormat, const QTextBlockFormat& paragraph);
    void chargeHeight(double pixels);
    /// A decoded picture's memory; false when there is no room for it.
    bool admitPicture(QSize size);

    bool spent() const;

    QTextCharFormat characters(const QTextCharFormat& format) const;
    QTextBlockFormat paragraph(const QTextBlockFormat& format) const;
    QSizeF pictureSize(QSizeF size) const;

private:
    double height_ = 0;
    qint64 picturePixels_ = 0;
};

} // namespace tavrik
