#include "ui/icons.h"

#include "platform/paths.h"
#include "shell/qt_text.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPalette>

#include <map>

namespace tavrik {

namespace {

constexpr int maxInkLightness = 110;
constexpr int maxInkSaturation = 60;

/// The images of an icon file, the nominal size first. A missing file has one null image.
const QList<QImage>& iconImages(std::string_view name)
{
    // A cache: each icon file is read once, and its images do not change while the program runs.
    static std::map<std::string, QList<QImage>, std::less<>> cache;
    if (const auto found = cache.find(name); found != cache.end())
        return found->second;

    QList<QImage> images;
    if (isPlainFileName(name)) {
        QImageReader reader(toQString(joinPath(executableFolder(), "icon/" + std::string(name) + ".ico")), "ico");
        for (QImage image; reader.read(&image);) {
            image.setDevicePixelRatio(images.isEmpty() ? 1 : qreal(image.width()) / images.first().width());
            images << image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            if (!reader.jumpToNextImage())
                break;
        }
    }
    if (images.isEmpty())
        images << QImage();
    return cache.emplace(name, images).first->second;
}

/// Most of the icons are dark grey glyphs drawn for a light desktop.
bool isGlyphInk(QColor color)
{
    return color.alpha() != 0 && color.lightness() < maxInkLightness && color.hslSaturation() < maxInkSaturation;
}

/// On a dark desktop the glyphs take the colour of its text; coloured marks stay as they are.
QImage inkedFor(const QImage& image, QColor ink)
{
    QImage inked = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < inked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(inked.scanLine(y));
        for (int x = 0; x < inked.width(); ++x) {
            if (isGlyphInk(QColor::fromRgba(line[x])))
                line[x] = qRgba(ink.red(), ink.green(), ink.blue(), qAlpha(line[x]));
        }
    }
    return inked;
}

bool desktopIsDark()
{
    const QPalette colors = QGuiApplication::palette();
    return colors.color(QPalette::Window).lightness() < colors.color(QPalette::WindowText).lightness();
}

} // namespace

QIcon namedIcon(std::string_view name)
{
    const bool dark = desktopIsDark();
    const QColor ink = QGuiApplication::palette().color(QPalette::ButtonText);
    QIcon icon;
    for (const QImage& image : iconImages(name))
        icon.addPixmap(QPixmap::fromImage(dark ? inkedFor(image, ink) : image));
    return icon;
}

const QImage& namedImage(std::string_view name)
{
    const QList<QImage>& images = iconImages(name);
    return qGuiApp->devicePixelRatio() > 1 ? images.last() : images.first();
}

} // namespace tavrik
