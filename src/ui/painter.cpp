/*
 * Draws in two ways over one QPainter. Fills and solid lines along an axis become filled
 * rectangles without antialiasing, which land on whole pixels; slanted or dashed lines, round
 * rectangles and polygons go through beginCurve(), which turns antialiasing on and loads the
 * current pen and brush. Pen, brush and text colour are kept here and handed to QPainter only when
 * something is drawn, while setFont passes the font on at once. Level text is skipped or cut short
 * where reach() shows that it cannot be seen.
 */
#include "ui/painter.h"

#include "platform/text.h"
#include "shell/qt_text.h"

namespace tavrik {

namespace {

/// Whole coordinates name pixel corners to QPainter; a one-pixel stroke runs through pixel centres.
constexpr qreal pixelCentre = 0.5;

QPen toQPen(Pen pen)
{
    // Indexed by Pen::Style, so the order must follow that enum. The flat cap ends the stroke at
    // its end points.
    constexpr Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::NoPen};
    return {toQColor(pen.color), qreal(std::max(pen.width, 1)), styles[static_cast<int>(pen.style)], Qt::FlatCap};
}

QBrush toQBrush(Brush brush)
{
    constexpr Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::CrossPattern, Qt::NoBrush};
    return {toQColor(brush.color), styles[static_cast<int>(brush.style)]};
}

Rect normalized(const Rect& r)
{
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

/// The half-open run of pixels from `from` up to, but without, `to`.
std::pair<int, int> pixelRun(int from, int to)
{
    // From 2 to 5 gives [2, 5), pixels 2 to 4; from 5 to 2 gives [3, 6), pixels 5 down to 3. The
    // start is drawn either way and the end is not; equal ends give no pixel.
    return from <= to ? std::pair(from, to) : std::pair(to + 1, from + 1);
}

} // namespace

QColor toQColor(Color color)
{
    return {int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF)};
}

QRect toQRect(const Rect& rect)
{
    const Rect r = normalized(rect);
    return {r.left, r.top, r.width(), r.height()};
}

Painter::Painter(QPaintDevice& device) : painter_(&device)
{
    painter_.setRenderHint(QPainter::SmoothPixmapTransform);
    setFont(font_);
}

void Painter::setFont(FontSlot slot)
{
    font_ = slot;
    painter_.setFont(slotFont(slot));
    // QPainter places text by its baseline; the ascent leads there from the top edge that callers
    // give.
    ascent_ = painter_.fontMetrics().ascent();
}

void Painter::line(int x1, int y1, int x2, int y2)
{
    if (pen_.style == Pen::Style::None)
        return;
    if (pen_.style != Pen::Style::Solid || (x1 != x2 && y1 != y2)) {
        beginCurve();
        const QPointF centre(pixelCentre, pixelCentre);
        painter_.drawLine(QPointF(x1, y1) + centre, QPointF(x2, y2) + centre);
        return;
    }
    // A width of 3 at y 10 fills rows 9 to 11, and a width of 2 fills rows 9 and 10.
    const int width = std::max(pen_.width, 1);
    if (y1 == y2) {
        const auto [left, right] = pixelRun(x1, x2);
        fill({left, y1 - width / 2, right, y1 - width / 2 + width}, pen_.color);
    } else {
        const auto [top, bottom] = pixelRun(y1, y2);
        fill({x1 - width / 2, top, x1 - width / 2 + width, bottom}, pen_.color);
    }
}

void Painter::polyline(std::span<const Point> points)
{
    // A solid segment along an axis leaves out its last pixel, which the next one starts on; the
    // end of the last segment stays undrawn.
    for (std::size_t i = 1; i < points.size(); ++i)
        line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void Painter::pixel(int x, int y, Color color)
{
    fill({x, y, x + 1, y + 1}, color);
}

void Painter::rectangle(const Rect& rect)
{
    const Rect r = normalized(rect);
    if (r.empty())
        return;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    if (brush_.style != Brush::Style::Hollow)
        painter_.fillRect(toQRect(r), toQBrush(brush_));
    // The outline runs inside the exclusive edges: for {0, 0, 4, 3} the far corner lies at x 3 and
    // y 2. The first corner is repeated to close the path.
    const int right = r.right - 1;
    const int bottom = r.bottom - 1;
    const Point corners[] = {{r.left, r.top}, {right, r.top}, {right, bottom}, {r.left, bottom}, {r.left, r.top}};
    polyline(corners);
}

void Painter::roundRect(const Rect& rect, int cornerWidth, int cornerHeight)
{
    beginCurve();
    painter_.drawRoundedRect(outlinePath(rect), cornerWidth / 2.0, cornerHeight / 2.0);
}

void Painter::polygon(std::span<const Point> points)
{
    QPolygonF shape;
    for (Point point : points)
        shape << QPointF(point.x + pixelCentre, point.y + pixelCentre);
    beginCurve();
    painter_.drawPolygon(shape);
}

void Painter::fill(const Rect& rect, Color color)
{
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.fillRect(toQRect(rect), toQColor(color));
}

void Painter::gradient(const Rect& rect, Color from, Color to, Qt::Orientation direction)
{
    const QRectF area = toQRect(rect);
    QLinearGradient shades(area.topLeft(), direction == Qt::Horizontal ? area.topRight() : area.bottomLeft());
    shades.setColorAt(0, toQColor(from));
    shades.setColorAt(1, toQColor(to));
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.fillRect(area, shades);
}

void Painter::text(int x, int y, std::string_view text)
{
    painter_.setPen(toQColor(textColor_));
    const int angle = slotAngle(font_);
    if (angle == 0) {
        // Qt shapes a whole text before it clips it, so a long label costs a paint as much out of sight as in it.
        if (const std::optional<QRectF> reach = this->reach()) {
            // Sideways only a start past the right edge is ruled out, since a text that starts
            // left of the area may run into it.
            if (y >= reach->bottom() || y + metrics().lineHeight <= reach->top() || x >= reach->right())
                return;
            // Every character moves on by a pixel at least; the bound leaves room for marks and UTF-8.
            const auto most = static_cast<std::size_t>(16 * (reach->right() - x) + 64);
            if (text.size() > most)
                text = text.substr(0, previousCharacter(text, most));
        }
        painter_.drawText(x, y + ascent_, toQString(text));
        return;
    }
    painter_.save();
    painter_.translate(x, y);
    // Qt turns clockwise for positive angles, and the slot's angle counts the other way.
    painter_.rotate(-angle);
    painter_.drawText(0, ascent_, toQString(text));
    painter_.restore();
}

/// A picture or a printer is drawn whole, whatever its bounds say.
std::optional<QRectF> Painter::reach() const
{
    const QPaintDevice& device = *painter_.device();
    if (device.devType() != QInternal::Image && device.devType() != QInternal::Pixmap &&
        device.devType() != QInternal::Widget)
        return std::nullopt;
    // The device's bounds go back through the inverse transform: after a move by (10, 0) the area
    // starts at x -10.
    QRectF area = painter_.deviceTransform().inverted().mapRect(QRectF(0, 0, device.width(), device.height()));
    if (painter_.hasClipping())
        area &= painter_.clipBoundingRect();
    return area;
}

void Painter::text(int x, int y, std::string_view text, const Rect& clip)
{
    painter_.save();
    // Narrows a clip that the caller has set rather than replacing it; reach() then counts it too.
    painter_.setClipRect(toQRect(clip), Qt::IntersectClip);
    this->text(x, y, text);
    painter_.restore();
}

void Painter::image(int x, int y, const QImage& image)
{
    painter_.drawImage(QPoint(x, y), image);
}

void Painter::image(const Rect& target, const QImage& image)
{
    painter_.drawImage(toQRect(target), image);
}

void Painter::beginCurve()
{
    // All three are set each time, since fill() switches antialiasing off and text() changes
    // QPainter's pen.
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setPen(toQPen(pen_));
    painter_.setBrush(toQBrush(brush_));
}

QRectF Painter::outlinePath(const Rect& rect) const
{
    return QRectF(toQRect(rect)).adjusted(pixelCentre, pixelCentre, -pixelCentre, -pixelCentre);
}

} // namespace tavrik
