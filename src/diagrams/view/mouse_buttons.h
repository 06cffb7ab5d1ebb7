#pragma once

/// The mouse buttons of both canvases. The point is `Interaction::mouse`.
namespace tavrik {

class EditorCanvas;

struct Click {
    EditorCanvas& canvas;
    bool control = false; ///< Ctrl is held.
};

void leftPress(const Click& click);
void leftRelease();
void doubleClick();
void rightPress(const Click& click);
void rightRelease();

} // namespace tavrik
