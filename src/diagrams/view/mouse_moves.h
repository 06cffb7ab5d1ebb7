#pragma once

/// Mouse moves and the wheel of both canvases. The point is the canvas's `Interaction::mouse`.
namespace tavrik {

struct Interaction;

/// Carries on the drag that a press began, or else follows what lies under the mouse.
void mouseMoved(Interaction& interaction, bool leftButtonDown);

/// Notches count downwards.
void wheelTurned(Interaction& interaction, int notches);

} // namespace tavrik
