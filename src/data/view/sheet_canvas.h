#pragma once

#include "data/view/sheet_geometry.h"
#include "diagrams/view/editor_canvas.h"

namespace tavrik {

/// Shows the current sheet and edits its cells in place.
class SheetCanvas : public EditorCanvas {
public:
    explicit SheetCanvas(QWidget* parent);

    bool command(Cmd id, const CommandArgument& argument = {}) override;

    /// The diagram canvas's, since a formula picked there is dropped on a cell here.
    Interaction& interaction() override { return shell().interaction(); }
    /// The diagram canvas's too: both show the one viewport marker.
    CanvasGeometry& canvasGeometry() override { return shell().canvasGeometry(); }

    SheetPointer& pointer() { return pointer_; }

protected:
    void draw(Painter& painter) override;
    bool handleKey(const QKeyEvent& event) override;
    void showEditedText() override;

private:
    SheetPointer pointer_;
};

} // namespace tavrik
