#pragma once

/// Mouse moves and the wheel of both canvases. The point is `Interaction::mouse`.
namespace tavrik {

/// Carries on the drag that a press began, or else follows what lies under the mouse.
void mouseMoved(bool leftButtonDown);

/// Notches count downwards.
void wheelTurned(int notches);

} // namespace tavrik
