/*
 * Draws the small rounded pictures that stand for buttons, passages and missing pictures in a
 * document. Each request is reduced to a label and a color, and a shared cache paints a given pair
 * once and returns that image from then on. A null image means that there is no picture for the
 * request.
 */
#include "documents/button_pictures.h"

#include "documents/passages.h"
#include "platform/text.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <map>
#include <string>

namespace tavrik {

namespace {

// The label is only a view. It need not outlive the call, since the cache stores its own copy of
// the text.
struct Face {
    std::string_view label;
    QRgb color;
};

constexpr Face processFace{processName, 0x00838f};
constexpr Face actuateFace{actuateName, 0xc62828};
constexpr Face placeholderFace{"Picture", 0x9e9e9e};
constexpr QRgb plainButtonColor = 0x607d8b;

constexpr std::pair<ButtonKind, QRgb> kindColors[] = {
    {ButtonKind::Venue, 0x6a4fb3},   {ButtonKind::Operator, 0xd9730d},  {ButtonKind::Dataset, 0x1f7a8c},
    {ButtonKind::Execute, 0x2e8b3d}, {ButtonKind::Collapsed, 0x335fa8}, {ButtonKind::Folder, 0xa67c00},
    {ButtonKind::Access, 0x335fa8},  {ButtonKind::Next, 0x1976d2},      {ButtonKind::Ok, 0x388e3c},
};

constexpr int labelPixels = 11;

QFont labelFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(labelPixels);
    return font;
}

QImage paintFace(const Face& face)
{
    constexpr qreal cornerRadius = 5;
    constexpr int highlightPercent = 125;
    constexpr int rimPercent = 130;
    constexpr int labelMargin = 12;

    const qreal scale = qGuiApp->devicePixelRatio();
    const QString label = QString::fromUtf8(face.label.data(), static_cast<qsizetype>(face.label.size()));
    // Long labels widen the button: a label 90 pixels wide needs 102, while a short one keeps the
    // standard width.
    const QSize size(std::max(buttonSize.width(), QFontMetrics(labelFont()).horizontalAdvance(label) + labelMargin),
                     buttonSize.height());
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    // From here on the painter works in logical units. At a scale of 2, a button of 60 by 20 is
    // painted on 120 by 40 pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);

    // This constructor ignores the alpha byte, so colors given with six digits are opaque.
    const QColor color(face.color);
    // The half pixels center the one-pixel outline on whole pixels: an edge at 1.5 covers 1 to 2
    // and stays sharp at a scale of 1.
    const QRectF body = QRectF(QPointF(), size).adjusted(1.5, 2.5, -1.5, -2.5);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, color.lighter(highlightPercent));
    fill.setColorAt(1, color);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(rimPercent));
    painter.setBrush(fill);
    painter.drawRoundedRect(body, cornerRadius, cornerRadius);

    painter.setFont(labelFont());
    painter.setPen(Qt::white);
    painter.drawText(body, Qt::AlignCenter, label);
    return image;
}

QImage pictureOf(const Face& face)
{
    static std::map<std::pair<std::string, QRgb>, QImage> painted;
    // Looking up a new pair inserts a null image, which marks it as not yet painted.
    QImage& image = painted[{std::string(face.label), face.color}];
    if (image.isNull())
        image = paintFace(face);
    return image;
}

} // namespace

QImage buttonPicture(ButtonKind kind, std::string_view caption)
{
    if (kind == ButtonKind::Unassigned0 || kind == ButtonKind::Unassigned7)
        return {};
    // Only Operator buttons show their caption; other kinds, and an Operator without one, show the
    // kind's name. A kind missing from the table keeps the plain color.
    Face face{kind == ButtonKind::Operator && !caption.empty() ? caption : buttonKindName(kind), plainButtonColor};
    for (const auto& [known, color] : kindColors) {
        if (known == kind)
            face.color = color;
    }
    return pictureOf(face);
}

QImage passagePicture(std::string_view caption)
{
    for (const Face& face : {processFace, actuateFace}) {
        // Only the start of the caption has to match, in either case of letters. The picture shows
        // the fixed label, not the rest of the caption.
        if (startsWithNoCase(caption, face.label))
            return pictureOf(face);
    }
    return {};
}

QImage placeholderPicture()
{
    return pictureOf(placeholderFace);
}

} // namespace tavrik
