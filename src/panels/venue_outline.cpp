/*
 * Reads the menus of a venue tree and gives the panels in them numbered venue entries.
 * registerVenuePanels finds the menu groups two levels below the root, readMenu collects a menu
 * with its submenus, and registerPanel ties a panel's definition to an entry found by its menu
 * path. forgetVenuePanels clears the definitions but leaves the paths, which is how a later
 * registration finds the same number again. Number 0 stands for no entry.
 */
#include "panels/venue_outline.h"

#include "elements/attr_line.h"
#include "elements/slot_table.h"
#include "elements/tree.h"
#include "elements/variables.h"
#include "panels/subtypes.h"
#include "panels/venue_entries.h"
#include "platform/text.h"

#include <algorithm>
#include <utility>

namespace tavrik {
namespace {

// A group met at this depth gets no submenu. The walk goes on into it, so its items join the menu
// being read.
constexpr int deepestMenu = 32;

int entryForPath(const std::string& path)
{
    SlotRow& paths = slotRow(menuPathSlot);
    // Only an entry without a definition is taken over, so a second panel with the same path in
    // one build gets a number of its own.
    for (int entry = 1; entry < std::min(paths.count(), venueEntryLimit); ++entry)
        if (venueEntries.entries[entry].menuItem == 0 && paths.text(entry) == path)
            return entry;
    const int entry = takeVenueEntry();
    // The path must stand at the index of its entry: with 3 paths and entry 5, three empty texts
    // are added before the path is set.
    while (paths.count() <= entry)
        paths.appendText({});
    if (entry != 0)
        paths.setText(entry, path);
    return entry;
}

int registerPanel(NodeId definition, NodeId root, const std::string& menuPath, const std::string& caption)
{
    const int entry = entryForPath(menuPath + caption);
    if (entry == 0)
        return 0;
    venueEntries.entries[entry].menuItem = definition;
    venueEntries.entries[entry].root = root;
    // The menus are built again after every edit of a venue, but a caption too long for a variable is refused once.
    if (!fitsVariableName(caption) && !venueEntries.longCaptions.insert(caption).second)
        return entry;
    // A caption that already names a panel keeps its variable. Only variables set here are
    // remembered, so forgetVenuePanels clears no others.
    if (namedPanelNode(caption) == 0 && setVariable(caption, std::to_string(entry)))
        venueEntries.captionVariables.push_back(caption);
    return entry;
}

/// Whether a menu has anything to choose: an empty menu, or one of separators alone, is left out.
bool hasItems(const VenueMenuEntry& menu)
{
    return std::ranges::any_of(
        menu.items, [](const VenueMenuEntry& item) { return item.isMenu ? hasItems(item) : !item.caption.empty(); });
}

/// Items may lie at any depth below their menu's node.
VenueMenuEntry readMenu(NodeId group, NodeId root, const std::string& parentPath, int depth)
{
    VenueMenuEntry menu{.caption = titleOf(group), .isMenu = true};
    const std::string path = parentPath + menu.caption + "/";
    TreeWalk walk = descendants(group);
    for (const auto [node, level] : walk) {
        const AttrLine line = parseNodeAttrs(node);
        const ElemType type = line.rl().type;
        const std::string id = line.text("id");
        // Other nodes are passed over without skipping their children, which is how items nested
        // in them are still found.
        if (!line.has("id") || (type != menuGroupType && type != menuItemType && type != ElemType::Panel))
            continue;
        if (id.empty() || type == menuItemType) {
            menu.items.push_back({.caption = id});
        } else if (type == ElemType::Panel) {
            const std::string caption = panelCaption(id);
            if (const int entry = registerPanel(node, root, path, caption))
                menu.items.push_back({.caption = caption, .entry = entry});
        } else if (depth < deepestMenu) {
            if (VenueMenuEntry submenu = readMenu(node, root, path, depth + 1); hasItems(submenu))
                menu.items.push_back(std::move(submenu));
            // The recursive call has already read these children; without the skip they would
            // appear again in this menu.
            walk.skipChildren();
        }
    }
    return menu;
}

} // namespace

std::vector<VenueMenuEntry> registerVenuePanels(std::string_view venueName, NodeId root)
{
    const std::string venue(venueName.substr(0, venueName.find('.')));
    std::vector<VenueMenuEntry> menus;
    for (const NodeId top : children(root)) {
        for (const NodeId group : children(top)) {
            if (rlOf(group).type != menuGroupType)
                continue;
            // A title with a leading underscore ends the search altogether, including the groups
            // under later top nodes.
            if (titleOf(group).starts_with('_'))
                return menus;
            VenueMenuEntry menu = readMenu(group, root, venue + "/", 0);
            if (!hasItems(menu))
                continue;
            // The caption is replaced after readMenu, so the menu paths registered for its panels
            // still contain the blank one.
            if (trim(menu.caption).empty()) // a menu bar entry needs a caption to be found
                menu.caption = venue.empty() ? "Venue" : venue;
            menus.push_back(std::move(menu));
        }
    }
    return menus;
}

void forgetVenuePanels()
{
    for (VenueEntry& entry : venueEntries.entries)
        entry.menuItem = 0;
    for (const std::string& name : std::exchange(venueEntries.captionVariables, {}))
        setVariable(name, {});
}

std::string panelCaption(std::string_view id)
{
    // The search for "The " starts at index 10, so a caption that opens with it is not cut to
    // nothing. "Plot curves. The axis" has it at 13 and becomes "Plot curves.".
    constexpr std::size_t firstSentenceStart = 10;
    constexpr std::size_t longestCaption = 70;
    std::string_view caption = id;
    if (!contains(caption, ")"))
        caption = caption.substr(0, caption.find('('));
    caption = caption.substr(0, caption.find("This"));
    caption = caption.substr(0, caption.find("The ", firstSentenceStart));
    // The cut falls on white space so that no word is split. Text without any stays whole here and
    // is limited by firstCharacters below.
    if (caption.size() > longestCaption)
        caption = caption.substr(0, caption.find_last_of(whiteSpace, longestCaption));
    return std::string(firstCharacters(trim(caption).empty() ? id : trim(caption), longestCaption));
}

} // namespace tavrik
