#pragma once

#include "shell/canvas_geometry.h"
#include "shell/interaction.h"
#include "ui/editor_canvas.h"

#include <QTimer>

namespace tavrik {

/// Shows and edits the current display level: a diagram, a venue, or one of the views Maps, Mimic, Depend and Policy.
class DiagramCanvas : public EditorCanvas {
public:
    explicit DiagramCanvas(QWidget* parent);
    ~DiagramCanvas() override;

    bool command(Cmd id, const CommandArgument& argument = {}) override;

    /// The sheet canvas and the panel view work with this one too: what is picked in one is dropped in another.
    Interaction& interaction() override { return interaction_; }
    CanvasGeometry& canvasGeometry() override { return geometry_; }

    void showEditedText() override;

protected:
    void draw(Painter& painter) override;
    bool handleKey(const QKeyEvent& event) override;

private:
    void hoverTimerProc();

    QTimer hoverTimer_;
    Interaction interaction_;
    CanvasGeometry geometry_;
};

} // namespace tavrik
