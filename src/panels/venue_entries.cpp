#include "panels/venue_entries.h"

#include "elements/messages.h"
#include "elements/variables.h"
#include "platform/text.h"

#include <utility>

namespace tavrik {

int takeVenueEntry()
{
    if (venueEntries.count < venueEntryLimit)
        return venueEntries.count++;
    // The menus are built again after every edit of a venue, and would say it again for every panel left out.
    static bool told = false;
    if (!std::exchange(told, true))
        printOutf("!The venues have more than %d panels; the others are left out.\n", venueEntryLimit - 1);
    return 0;
}

int venueEntryOf(std::string_view name)
{
    // A name too long for a variable is no panel's.
    if (!fitsVariableName(name))
        return 0;
    const int entry = leadingInt(getVariable(name).value_or(""));
    return entry > 0 && entry < venueEntryLimit ? entry : 0;
}

NodeId namedPanelNode(std::string_view name)
{
    return venueEntries.entries[venueEntryOf(name)].namedPanel;
}

} // namespace tavrik
