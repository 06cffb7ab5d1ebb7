#include "elements/element.h"

#include <vector>

namespace tavrik {

Element attrScratch;

namespace {

std::vector<Element> elemTable(elemTableSize);

} // namespace

Element& elem(int row)
{
    if (isElemRow(row)) [[likely]]
        return elemTable[static_cast<std::size_t>(row)];
    if (row == 0)
        return attrScratch;
    // Row numbers also come from files.
    static Element nowhere;
    return nowhere = Element();
}

} // namespace tavrik
