#pragma once

#include "documents/buttons.h"
#include "documents/view/document_window.h"

namespace tavrik {

/// A window whose document carries buttons that the mouse can press.
class ButtonWindow : public DocumentWindow {
public:
    bool command(Cmd id, const CommandArgument& argument = {}) override;
    bool openRtfFile(std::string path = {}) override;

    /// The button at a point of the viewport.
    std::optional<DocButton> hitTestButton(QPoint point) const;
    QRect buttonRect(const DocButton& button) const;

protected:
    ButtonWindow(MarkerDoc which, QWidget* parent, RtfPaths paths);

    /// The left mouse button was released, on `curButton` or on none.
    virtual void clicked() = 0;

    void buttonWritten() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void openLink(QPoint point);

    MarkerDoc which_;
    bool holdingButton_ = false;
};

} // namespace tavrik
