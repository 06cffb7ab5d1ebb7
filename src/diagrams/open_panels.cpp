/*
 * Keeps the open panels as a chain linked by index through openPanelList. Slot 0 holds no panel:
 * its next names the first entry drawn, and a next of 0 ends the chain. Changes are made on a
 * vector copy from openChain, which relinkChain then writes back.
 */
#include "diagrams/open_panels.h"

#include "elements/element_rows.h"
#include "panels/venue_expansion.h"

#include <algorithm>

namespace tavrik {
namespace {

constexpr int staysOpen = static_cast<int>(PanelClosing::Never);

/// The entries of the open chain, first drawn first.
std::vector<int> openChain()
{
    // Indexes out of range end the walk, and the limit on the length stops it if the links form a
    // circle. With slot 0 pointing to 3, 3 to 1 and 1 to 0, the result is 3, 1.
    std::vector<int> chain;
    const int count = static_cast<int>(openPanelList.size());
    int entry = count > 0 ? openPanelList.front().next : 0;
    for (; entry > 0 && entry < count && std::ssize(chain) < count; entry = openPanelList[entry].next)
        chain.push_back(entry);
    return chain;
}

void relinkChain(const std::vector<int>& chain)
{
    // Starting at slot 0 makes an empty chain work too: its next becomes 0. The list itself must
    // have that slot.
    int previous = 0;
    for (const int entry : chain) {
        openPanelList[previous].next = entry;
        previous = entry;
    }
    openPanelList[previous].next = 0;
}

/// Takes a frame's entry out of the chain and returns it; 0 when it is not there.
int takeEntry(std::vector<int>& chain, int frameRow)
{
    const auto found = std::find_if(chain.begin(), chain.end(),
                                    [frameRow](int entry) { return openPanelList[entry].frameElem == frameRow; });
    if (found == chain.end())
        return 0;
    // Only the vector loses the entry here; the caller has to relink, or the stored chain still
    // leads to it.
    const int entry = *found;
    chain.erase(found);
    openPanelList[entry].state = staysOpen;
    openPanelList[entry].next = 0;
    return entry;
}

} // namespace

void moveEntryToEnd(int row)
{
    std::vector<int> chain = openChain();
    if (const int entry = takeEntry(chain, elem(row).ruleHead)) {
        chain.push_back(entry);
        relinkChain(chain);
    }
}

void setListEntry(int frameRow, int x, int y)
{
    // Searches all slots and not just the chain, so the position of a closed panel can be recorded
    // as well.
    for (std::size_t index = 1; index < openPanelList.size(); ++index) {
        OpenPanelEntry& entry = openPanelList[index];
        if (entry.frameElem != frameRow)
            continue;
        entry.x = x < 0 ? entry.x : x;
        entry.y = y < 0 ? entry.y : y;
        entry.state = staysOpen;
        return;
    }
}

bool closePanelQuiet(int row)
{
    const int head = elem(row).ruleHead;
    if (head == 0)
        return false;
    // The rows of the panel lose their mark even when its frame has no entry in the chain, and the
    // result is still true.
    for (int member = head, end = ruleEnd(head); member < end; ++member) {
        elem(member).routeFlags.clear(RouteFlag::GroupBox);
        putElem(member);
    }
    std::vector<int> chain = openChain();
    if (takeEntry(chain, head))
        relinkChain(chain);
    return true;
}

void closePanelsWaitingFor(PanelClosing occasion)
{
    for (std::size_t index = 1; index < openPanelList.size(); ++index) {
        if (openPanelList[index].state != static_cast<int>(occasion))
            continue;
        // Reset here because closePanelQuiet resets the state only of an entry it finds in the
        // chain; another would match again on every later occasion.
        openPanelList[index].state = staysOpen;
        closePanelQuiet(openPanelList[index].frameElem);
    }
}

} // namespace tavrik
