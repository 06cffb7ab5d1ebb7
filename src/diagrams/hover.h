#pragma once

/// The item under the mouse of the diagram canvas.
namespace tavrik {

struct Interaction;

/// Makes a row the hovered element, or with 0 none, with the cursor and the repaint that go with it.
void setCurrentItem(Interaction& interaction, int row);

/// Marks a row of `libSlots` as the hovered link.
void setCurrentLink(int slot);

/// Lets the next `setCurrentItem` count as a change, whichever row it names.
void forgetCurrentItem();

/// The canvas is repainted once more two timer ticks after the hovered element changed.
enum class HoverStage { None, Changed, Waiting, Settled };
inline HoverStage hoverStage = HoverStage::None;

} // namespace tavrik
