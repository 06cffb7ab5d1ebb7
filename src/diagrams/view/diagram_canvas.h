#pragma once

#include "diagrams/view/editor_canvas.h"

#include <QTimer>

namespace tavrik {

/// Shows and edits the current display level: a diagram, a venue, or one of the views Maps, Mimic, Depend and Policy.
class DiagramCanvas : public EditorCanvas {
public:
    explicit DiagramCanvas(QWidget* parent);
    ~DiagramCanvas() override;

    bool command(Cmd id, const CommandArgument& argument = {}) override;

protected:
    void draw(Painter& painter) override;
    bool handleKey(const QKeyEvent& event) override;
    void showEditedText() override;

private:
    void hoverTimerProc();

    QTimer hoverTimer_;
};

} // namespace tavrik
