/*
 * Lists, loads and unloads the XML venues in the Venues subfolder of a folder. A loaded venue is
 * known by its full path, so the lookup in loadVenueList has to build the same path that
 * listVenueFiles gave to the loading functions. Loading and unloading both leave a venue alone
 * while it is open as a diagram.
 */
#include "panels/venue_files.h"

#include "data/data_slots.h"
#include "data/loose_document.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/variables.h"
#include "panels/venue_entries.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/shell.h"

#include <utility>

namespace tavrik {
namespace {

std::string venueFolder(const std::string& folder)
{
    return joinPath(folder, "Venues");
}

bool isOpenAsDiagram(const std::string& path)
{
    for (DocSlotId slot = documents().firstTab; slot < documents().userEnd; ++slot) {
        if (documents().name(slot) == path)
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string> listVenueFiles(const std::string& folder, VenueSet which)
{
    std::vector<std::string> paths;
    for (const std::string& name : listFiles(venueFolder(folder), ".xml")) {
        // Two truth values are compared: "~main.xml" matches System as true == true, and
        // "plan.xml" matches User as false == false.
        if (which == VenueSet::All || name.starts_with('~') == (which == VenueSet::System))
            paths.push_back(joinPath(venueFolder(folder), name));
    }
    return paths;
}

bool loadVenueFile(const std::string& path)
{
    // A venue that is being edited is the same document; reading it again would discard the edits.
    return isOpenAsDiagram(path) || readLooseDocument(path, path);
}

void unloadVenueFile(const std::string& path)
{
    if (!isOpenAsDiagram(path))
        documents().remove(path);
}

void loadVenueFolder(const std::string& folder, VenueSet which)
{
    for (const std::string& path : listVenueFiles(folder, which))
        loadVenueFile(path);
}

int loadVenueList(const std::string& folder, std::string_view name)
{
    const NodeId root = findDocument(joinPath(venueFolder(folder), std::string(name) + ".xml"));
    for (const auto [node, level] : descendants(root)) {
        const AttrLine line = parseNodeAttrs(node);
        if (level == 0 || line.rl().type != ElemType::Panel || line.raw("id").empty() || !line.has("cp"))
            continue;
        // Entry 0 means that none was to be had; the panel is then passed over and the walk goes
        // on.
        if (const int entry = takeVenueEntry()) {
            venueEntries.entries[entry].namedPanel = node;
            venueEntries.entries[entry].root = root;
            setVariable(line.text("cp"), std::to_string(entry));
        }
    }
    return venueEntries.count;
}

void fillVenueMenu(const std::string& folder)
{
    // At most one separator is added per call, before the first new item and only if the menu
    // already had items. A folder without user venues adds none.
    bool afterSeparator = !venueFiles.empty();
    for (const std::string& path : listVenueFiles(folder, VenueSet::User))
        venueFiles.push_back({path, sheetNameOf(path), false, std::exchange(afterSeparator, false)});
}

} // namespace tavrik
