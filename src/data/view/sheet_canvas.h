#pragma once

#include "data/view/sheet_geometry.h"
#include "ui/editor_canvas.h"

namespace tavrik {

/// Shows the current sheet and edits its cells in place. Its mouse and shared keys are the diagram canvas's (`input`).
class SheetCanvas : public EditorCanvas {
public:
    SheetCanvas(QWidget* parent, const EditorInput& input);

    bool command(Cmd id, const CommandArgument& argument = {}) override;

    /// The diagram canvas's, since a formula picked there is dropped on a cell here.
    Interaction& interaction() override { return shell().interaction(); }
    /// The diagram canvas's too: both show the one viewport marker.
    CanvasGeometry& canvasGeometry() override { return shell().canvasGeometry(); }

    SheetPointer& pointer() { return pointer_; }

    void showEditedText() override;

protected:
    void draw(Painter& painter) override;
    bool handleKey(const QKeyEvent& event) override;

private:
    SheetPointer pointer_;
};

} // namespace tavrik
