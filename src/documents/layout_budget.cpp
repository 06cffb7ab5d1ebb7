#include "documents/layout_budget.h"

#include <algorithm>

namespace tavrik {

namespace {

constexpr double pixelsPerPoint = 96.0 / 72;
/// At most what a character that has no size of its own is shown in.
constexpr double plainPointSize = 12;
/// A line's height and a character's width for each pixel of the font's size, both generous.
constexpr double lineFactor = 1.5;
constexpr double advanceFactor = 0.75;
/// A view is seldom narrower.
constexpr double narrowestLine = 200;

/// Half of the height at which the layout stops, so that plain text after the end of the budget still has room.
constexpr double budgetPixels = 1 << 22;
/// 256 MB of decoded pictures.
constexpr qint64 picturePixelBudget = qint64(64) << 20;

double fontPixels(const QTextCharFormat& format)
{
    const double points = format.fontPointSize();
    return (points > 0 ? points : plainPointSize) * pixelsPerPoint;
}

double plainLineHeight()
{
    return plainPointSize * pixelsPerPoint * lineFactor;
}

double lineHeight(const QTextCharFormat& characters, const QTextBlockFormat& paragraph)
{
    const double natural = fontPixels(characters) * lineFactor;
    switch (paragraph.lineHeightType()) {
    case QTextBlockFormat::SingleHeight:
        return natural;
    case QTextBlockFormat::ProportionalHeight:
        return natural * std::max(1.0, paragraph.lineHeight() / 100);
    default:
        return natural + std::max(0.0, paragraph.lineHeight());
    }
}

} // namespace

void LayoutBudget::chargeText(qsizetype characters, const QTextCharFormat& characterFormat,
                              const QTextBlockFormat& paragraph, Column column)
{
    // Letters wider than the line take a line each.
    const double linesPerCharacter =
        column == Column::Table ? 1.0 : std::min(1.0, fontPixels(characterFormat) * advanceFactor / narrowestLine);
    height_ += double(characters) * linesPerCharacter * lineHeight(characterFormat, paragraph);
}

void LayoutBudget::chargeLineEnd(const QTextCharFormat& characterFormat, const QTextBlockFormat& paragraph)
{
    height_ += lineHeight(characterFormat, paragraph) + std::max(0.0, paragraph.topMargin()) +
               std::max(0.0, paragraph.bottomMargin());
}

void LayoutBudget::chargeHeight(double pixels)
{
    height_ += std::max(0.0, pixels);
}

bool LayoutBudget::admitPicture(QSize size)
{
    const qint64 pixels = qint64(size.width()) * size.height();
    if (picturePixels_ + pixels > picturePixelBudget)
        return false;
    picturePixels_ += pixels;
    return true;
}

bool LayoutBudget::spent() const
{
    return height_ > budgetPixels;
}

QTextCharFormat LayoutBudget::characters(const QTextCharFormat& format) const
{
    if (!spent() || !format.hasProperty(QTextFormat::FontPointSize))
        return format;
    QTextCharFormat plain = format;
    plain.clearProperty(QTextFormat::FontPointSize);
    return plain;
}

QTextBlockFormat LayoutBudget::paragraph(const QTextBlockFormat& format) const
{
    if (!spent())
        return format;
    QTextBlockFormat plain = format;
    for (const int property : {QTextFormat::LineHeight, QTextFormat::LineHeightType, QTextFormat::BlockTopMargin,
                               QTextFormat::BlockBottomMargin})
        plain.clearProperty(property);
    return plain;
}

QSizeF LayoutBudget::pictureSize(QSizeF size) const
{
    if (!spent() || size.height() <= plainLineHeight())
        return size;
    return size.scaled(size.width(), plainLineHeight(), Qt::KeepAspectRatio);
}

} // namespace tavrik
