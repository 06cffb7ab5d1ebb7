#pragma once

/// The item under the mouse of the diagram canvas.
namespace tavrik {

struct Interaction;

/// Makes a row the hovered element, or with 0 none, with the cursor and the repaint that go with it.
void setCurrentItem(Interaction& interaction, int row);

/// Marks a row of `libSlots` as the hovered link.
void setCurrentLink(Interaction& interaction, int slot);

/// Lets the next `setCurrentItem` count as a change, whichever row it names.
void forgetCurrentItem(Interaction& interaction);

} // namespace tavrik
