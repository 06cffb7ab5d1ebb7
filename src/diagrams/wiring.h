#pragma once

namespace tavrik {

struct Interaction;

/// The wiring button that was clicked: at the left or at the right end of the element.
enum class WireSide { Left, Right };

/// Enters wiring mode with a row as the anchor, where the view and the element allow it.
void beginWiring(Interaction& interaction, int row);

/// Links the anchor of the interaction with a row in the way that their places in the rule call for, and leaves wiring
/// mode.
void finishWiring(Interaction& interaction, int row, WireSide side);

} // namespace tavrik
