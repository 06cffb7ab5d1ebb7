#include "ui/icons.h"

#include "platform/paths.h"
#include "shell/qt_text.h"

#include <QGuiApplication>
#include <QImageReader>

#include <map>

namespace tavrik {

namespace {

/// The images of an icon file, the nominal size first. A missing file has one null image.
const QList<QImage>& iconImages(std::string_view name)
{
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

} // namespace

QIcon namedIcon(std::string_view name)
{
    QIcon icon;
    for (const QImage& image : iconImages(name))
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

const QImage& namedImage(std::string_view name)
{
    const QList<QImage>& images = iconImages(name);
    return qGuiApp->devicePixelRatio() > 1 ? images.last() : images.first();
}

} // namespace tavrik
