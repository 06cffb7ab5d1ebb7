#include "elements/element.h"

#include <vector>

namespace tavrik {

namespace {

/// Row 0 is the record that attribute lines are parsed into when no row is wanted.
std::vector<Element> elemTable(elemTableSize);

} // namespace

Element& elem(int row)
{
    if (isElemRow(row) || row == 0) [[likely]]
        return elemTable[static_cast<std::size_t>(row)];
    // Row numbers also come from files. What is written into this blank record is dropped at the next call.
    static Element nowhere;
    return nowhere = Element();
}

} // namespace tavrik
