#include "panels/venue_entries.h"

#include "elements/messages.h"
#include "elements/variables.h"
#include "platform/text.h"

namespace tavrik {

int takeVenueEntry()
{
    if (venueEntryCount < venueEntryLimit)
        return venueEntryCount++;
    printOutf("!The venues have more than %d panels; the others are left out.\n", venueEntryLimit - 1);
    return 0;
}

int venueEntryOf(std::string_view name)
{
    const int entry = leadingInt(getVariable(name).value_or(""));
    return entry > 0 && entry < venueEntryLimit ? entry : 0;
}

NodeId namedPanelNode(std::string_view name)
{
    return fixedCmdElems[venueEntryOf(name)];
}

} // namespace tavrik
