#pragma once

/// Dragging open panels, frame controls and corner handles. A drag runs from the band's press point to the mouse.
namespace tavrik {

struct Interaction;

/// Starts moving the group boxes of the open panel that a row heads.
void beginGroupDrag(Interaction& interaction, int row);
/// Selects a control of a frame and starts moving it.
void beginFrameDrag(Interaction& interaction, int row);
void beginResize(Interaction& interaction, int row);

/// Lets the dragged elements follow the mouse; the caller repaints. False when none is being dragged.
bool followDrag(Interaction& interaction);

/// Stores where the drag has left things, and shows the result. Does nothing when none is under way.
void finishDrag(Interaction& interaction);

/// The multiple of the panel grid's step that is nearest to a position or size.
int snapToGrid(int value);

} // namespace tavrik
