/*
 * Hands out the slots of a fixed table in order, keeping the next free one cleared.
 */
#include "panels/lib_slots.h"

#include "elements/messages.h"

namespace tavrik {

bool nextLibSlot()
{
    // At 0x7FFF the count stays put, because index 0x8000 lies outside the table.
    if (libSlotCount + 1 >= libSlotLimit) {
        printOut("!Error: Library overflow.");
        return false;
    }
    clearLibSlot(++libSlotCount);
    return true;
}

void clearLibSlot(int slot)
{
    libSlots.at(slot) = {};
}

} // namespace tavrik
