#pragma once

/// The mouse buttons of both canvases. The point is the canvas's `Interaction::mouse`.
namespace tavrik {

class EditorCanvas;
struct Interaction;

struct Click {
    EditorCanvas& canvas;
    bool control = false; ///< Ctrl is held.
};

void leftPress(const Click& click);
void leftRelease(Interaction& interaction);
void doubleClick(Interaction& interaction);
void rightPress(const Click& click);
void rightRelease(Interaction& interaction);

} // namespace tavrik
