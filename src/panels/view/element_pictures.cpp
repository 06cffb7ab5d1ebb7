/*
 * Paints two kinds of small picture at a point: an entry of the icon store, and an image that an
 * element carries as bytes in its own text, decoded afresh on each draw.
 */
#include "panels/view/element_pictures.h"

#include "elements/element.h"
#include "elements/node_store.h"
#include "panels/element_icons.h"

#include <QtEndian>

namespace tavrik {
namespace {

constexpr int largestIcon = 32;
constexpr int opacityShift = 24;

/// The first word holds the width and the height in its two low bytes; each later one a colour under its opacity.
QImage decodePixelImage(std::string_view bytes)
{
    if (bytes.size() < sizeof(Word))
        return {};
    const int width = static_cast<unsigned char>(bytes[0]);
    const int height = static_cast<unsigned char>(bytes[1]);
    // The length has to match the size in the header before the loop reads the colours: a 2 by 3
    // image needs 7 words.
    if (bytes.size() < sizeof(Word) * (1 + width * height))
        return {};

    QImage image(width, height, QImage::Format_ARGB32);
    for (int index = 0; index < width * height; ++index) {
        const auto word = qFromLittleEndian<Word>(bytes.data() + sizeof(Word) * (index + 1));
        QColor color = toQColor(word);
        color.setAlpha(static_cast<int>(word >> opacityShift));
        image.setPixel(index % width, index / width, color.rgba());
    }
    return image;
}

} // namespace

void drawIconPixels(Painter& painter, Word icon, Point at)
{
    if (icon == 0)
        return;
    const QImage& image = iconImage(icon);
    const QSizeF size = image.deviceIndependentSize();
    // A larger image is skipped, not scaled. The size allows for the pixel ratio, so 64 pixels at
    // ratio 2 count as 32.
    if (size.width() <= largestIcon && size.height() <= largestIcon)
        painter.image(at.x, at.y, image);
}

void drawPixelImage(Painter& painter, int row, Point at)
{
    painter.image(at.x, at.y, decodePixelImage(textOf(elem(row).pixelText)));
}

} // namespace tavrik
