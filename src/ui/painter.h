#pragma once

#include "shell/fonts.h"
#include "shell/geometry.h"

#include <QPainter>

#include <optional>
#include <span>
#include <string_view>

namespace tavrik {

struct Pen {
    enum class Style { Solid, Dash, Dot, None };

    Color color = colorBlack;
    int width = 1;
    Style style = Style::Solid;
};

struct Brush {
    enum class Style { Solid, CrossHatch, Hollow };

    Color color = colorWhite;
    Style style = Style::Solid;
};

inline constexpr Pen penNull{.style = Pen::Style::None};
inline constexpr Brush brushHollow{.style = Brush::Style::Hollow};
/// The ground of greyed boxes and of the gaps in bars on the screen; a painter of a picture may ground them lighter.
inline constexpr Brush brushPage{0xE7E7E7};

QColor toQColor(Color color);
QRect toQRect(const Rect& rect);

/// Draws with a current pen, brush, font and text colour. Rectangles exclude their right and bottom edges, lines
/// their last pixel, and a text's y is its top. Straight lines are crisp; curves and text are antialiased.
class Painter {
public:
    explicit Painter(QPaintDevice& device);

    void setPen(Pen pen) { pen_ = pen; }
    void setBrush(Brush brush) { brush_ = brush; }
    void setTextColor(Color color) { textColor_ = color; }
    void setFont(FontSlot slot);

    Pen pen() const { return pen_; }
    Brush brush() const { return brush_; }
    /// The ground of greyed boxes and of the gaps in bars.
    Brush pageBrush() const { return pageBrush_; }
    void setPageBrush(Brush brush) { pageBrush_ = brush; }
    Color textColor() const { return textColor_; }
    FontSlot font() const { return font_; }
    CharMetrics metrics() const { return slotMetrics(font_); }
    int textWidth(std::string_view text) const { return tavrik::textWidth(font_, text); }

    void line(int x1, int y1, int x2, int y2);
    void polyline(std::span<const Point> points);
    void pixel(int x, int y, Color color);

    /// Shapes are filled with the brush and outlined with the pen.
    void rectangle(const Rect& rect);
    void roundRect(const Rect& rect, int cornerWidth, int cornerHeight);
    void polygon(std::span<const Point> points);

    void fill(const Rect& rect, Color color);
    void gradient(const Rect& rect, Color from, Color to, Qt::Orientation direction);

    /// One line of text on a transparent ground.
    void text(int x, int y, std::string_view text);
    void text(int x, int y, std::string_view text, const Rect& clip);

    /// Honours the image's alpha and its device pixel ratio.
    void image(int x, int y, const QImage& image);
    void image(const Rect& target, const QImage& image);

    /// For clipping, transforms and whatever else is not offered here.
    QPainter& qt() { return painter_; }

    /// Where drawing can show, in the painter's coordinates; nothing when that is not known.
    std::optional<QRectF> reach() const;

private:
    void beginCurve();
    QRectF outlinePath(const Rect& rect) const;

    QPainter painter_;
    Pen pen_;
    Brush brush_;
    Brush pageBrush_ = brushPage;
    Color textColor_ = colorBlack;
    FontSlot font_ = FontSlot::Label;
    int ascent_ = 0;
};

} // namespace tavrik
