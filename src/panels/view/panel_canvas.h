#pragma once

#include "panels/panel_layout.h"
#include "panels/view/panel_tips.h"
#include "shell/panel_view_state.h"
#include "ui/canvas.h"

class QScrollBar;

namespace tavrik {

/// Shows the current panel and takes its mouse and keyboard input.
class PanelCanvas : public Canvas {
public:
    explicit PanelCanvas(QWidget* parent);

    /// Scrolls back to the top left, as for a panel newly shown.
    void scrollHome() { scroll_.x = scroll_.y = 0; }

    PanelViewState& state() { return state_; }

protected:
    void draw(Painter& painter) override;

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void hover(Point point);
    void hoverButton(int button);
    void updateScrollBars();

    // The bars lie over the canvas, so that showing one doesn't wrap the texts anew.
    QScrollBar* vertical_;
    QScrollBar* horizontal_;
    PanelPointer pointer_;
    PanelScroll scroll_;
    PanelViewState state_;
    bool busy_ = false; ///< A click is being carried out, and what it runs reads the selection.
};

} // namespace tavrik
