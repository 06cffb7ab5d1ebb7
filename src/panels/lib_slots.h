#pragma once

#include <array>

namespace tavrik {

/// A span of rows: the carriers of one label within a rule, the branches of a fork, or a run of top-level controls.
/// Elements name their slots in `join` and `fork`.
struct LibSlot {
    int elem = 0;    ///< First element that carries the label.
    int label = 0;   ///< The 12-bit label number.
    int labelId = 0; ///< The label made unique by its rule; 0 for a fork.
    int barX = 0;    ///< The router's position of the connecting bar.
    int first = 0;
    int last = 0;
    int mark = 0;           ///< Nonzero while the slot is under the mouse.
    int refs = 0;           ///< Number of further elements with the label.
    bool placeJump = false; ///< A labelled jump of the slot leads to a place.
};

constexpr int libSlotLimit = 0x8000;

/// Slot 0 is a dummy.
inline std::array<LibSlot, libSlotLimit> libSlots;
/// The next free slot.
inline int libSlotCount = 1;
/// The slots below this stand for labels; forks and control runs follow.
inline int libSlotsBuilt = 1;

/// Takes the free slot into use and clears the next one. False, with a message, on overflow.
bool nextLibSlot();

void clearLibSlot(int slot);

} // namespace tavrik
