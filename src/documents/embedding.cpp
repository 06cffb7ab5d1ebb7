// Sheets and venues as the payloads of Report buttons.

#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "documents/buttons.h"
#include "documents/sheet_tables.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/messages.h"
#include "elements/writers.h"
#include "platform/paths.h"
#include "shell/folders.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

// Builds the payload by nesting: `opening` encloses the sheet's header element, which encloses the
// rows. A sheet with two rows gives two opening tags, two self-closed ones and two closing ones.
// Without a header nothing is inserted.
void embedSheet(DataSlotId slot, const AttrLine& opening, ButtonKind kind)
{
    const NodeId header = datasetHeader(dataSlots()[slot].root);
    if (!header)
        return;
    std::string payload = fmt::format("<vqzt {}>\n<vqzt {}>\n", opening.str(), lineOf(header));
    // Each row is written self-closed from its own line alone, so elements below a row would not
    // reach the payload.
    for (const NodeId row : children(header))
        payload += fmt::format("<vqzt {}/>\n", lineOf(row));
    payload += "</vqzt>\n</vqzt>\n";
    insertMarker(reportDocument(), payload, {}, {}, kind);
}

} // namespace

void sheetToMarker(std::string_view name)
{
    const DataSlotId slot = findDataSlot(name);
    if (!slot)
        return;
    embedSheet(slot, AttrLine(ElemType::Table, name).set("sy", "Worksheet Data").set("dt", "Table"),
               ButtonKind::Series);
    // Comes after the insertion, as it works on the same document; it also runs when the sheet had
    // no header.
    treeToRtfTable(reportDocument());
}

void sheetToMarkerAlt(std::string_view name, DataSlotId slot)
{
    // The slot picks the data and `name` only labels it, so the range is checked before
    // `embedSheet` indexes with it.
    if (slot.index() >= 0 && slot.index() < dataSlotCount)
        embedSheet(slot, AttrLine(ElemType::Table, name).set("sy", "#Spreadsheet Data").set("dt", ""),
                   ButtonKind::Dataset);
}

void embedVenue(std::string_view dataTime)
{
    const auto path = shell().askOpenFile(
        {"embed Venue File", "Venues (*.xml);;All (*)", joinPath(folders().szDataRoot, "Venues"), {}});
    if (!path)
        return;
    const NodeId top = firstChild(findDocument(normalPath(*path)));
    if (!top) {
        printOutf("!Cannot embed \"%s\": the venue is not loaded.\n", *path);
        return;
    }
    // In the payload, the top element names the file.
    const std::string ownLine = lineOf(top);
    // This changes the loaded tree itself, so the line saved above must go back once the payload
    // is rendered.
    setLine(top, AttrLine(ElemType::None, fileNameOf(*path)).set("dt", dataTime).str());
    const std::string payload = renderSubtree(top);
    setLine(top, ownLine);
    insertMarker(reportDocument(), payload, {}, {}, ButtonKind::Venue);
}

} // namespace tavrik
