#pragma once

#include "shell/geometry.h"

#include <QImage>
#include <QWidget>

namespace tavrik {

class Painter;

/// A view that draws into an image of its own. Drawing is what computes hit rectangles, so it happens when asked,
/// also while the widget is hidden; a paint event only copies the image. The canvas tracks the mouse, takes the
/// focus on a click, and receives Tab as a key.
class Canvas : public QWidget {
public:
    explicit Canvas(QWidget* parent);

    /// Draws at once. A call from inside draw() is ignored.
    void redraw();

    const QImage& image() const { return image_; }
    Rect clientRect() const { return {0, 0, width(), height()}; }

protected:
    virtual void draw(Painter& painter) = 0;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QSize imageSize() const;

    QImage image_;
    bool drawing_ = false;
};

} // namespace tavrik
