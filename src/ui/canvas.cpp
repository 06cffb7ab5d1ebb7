/*
 * Keeps a picture in physical pixels and repaints the widget from it: redraw() runs draw() into
 * the image and schedules a paint, and a paint event copies the image, drawing anew only when its
 * size no longer matches.
 */
#include "ui/canvas.h"

#include "platform/scope.h"
#include "ui/painter.h"

namespace tavrik {

Canvas::Canvas(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void Canvas::redraw()
{
    if (drawing_)
        return;
    const ScopedValue guard(drawing_, true);
    if (image_.size() != imageSize()) {
        image_ = QImage(imageSize(), QImage::Format_RGB32);
        image_.setDevicePixelRatio(devicePixelRatioF());
    }
    image_.fill(Qt::white);
    Painter painter(image_);
    draw(painter);
    update();
}

void Canvas::paintEvent(QPaintEvent*)
{
    if (image_.size() != imageSize()) // the window has moved to a screen of another density
        redraw();
    QPainter(this).drawImage(0, 0, image_);
}

void Canvas::resizeEvent(QResizeEvent*)
{
    redraw();
}

bool Canvas::focusNextPrevChild(bool)
{
    return false;
}

QSize Canvas::imageSize() const
{
    // At least one pixel each way, since QPainter cannot open on a null image.
    return (size() * devicePixelRatioF()).expandedTo({1, 1});
}

} // namespace tavrik
