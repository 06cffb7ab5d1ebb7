/*
 * Both functions write rows of stored, comma-separated fields under a sheet's dataset header.
 * `putSeriesItem` widens the rows already there, walking them and the CSV records side by side,
 * and then brings marks, journal and widths in line with the new shape. `loadParamFrame` opens a
 * slot by name and appends one row for each bracketed group, counting rows as it goes.
 */
#include "data/series_sheet.h"

#include "data/csv_records.h"
#include "data/data_slots.h"
#include "data/page_extents.h"
#include "data/sheet_rows.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "platform/text.h"
#include "shell/canvas_geometry.h"
#include "shell/shell.h"

#include <algorithm>

namespace tavrik {
namespace {

constexpr int seriesColumns = 2;

void prependFields(NodeId row, std::string_view fields)
{
    // Two fields need one comma inside `fields`: "3,7" before "a,b" gives "3,7,a,b", and a bare
    // "," gives two empty ones.
    setRawAttr(row, "id", fmt::format("{},{}", fields, rawAttrOf(row, "id")));
}

} // namespace

void putSeriesItem(std::string_view csv, std::string_view name)
{
    commitCellEdit();
    DataSlot& sheet = dataSlots()[dataSlots().series];
    if (sheet.root && !firstChild(sheet.root))
        addDatasetHeader(sheet.root, "");
    const NodeId header = datasetHeader(sheet.root);
    if (!header)
        return;

    NodeId row = firstChild(header) ? firstChild(header) : appendSheetRow(header, noNode, "");
    // Taken before the names row is widened: from "a,b,c" it is ",,", so that an added row ends
    // with five fields like the others.
    const std::string oldFields(splitRow(rawAttrOf(row, "id")).size() - 1, ',');
    prependFields(row, "," + storedField(name));
    const auto records = static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n'));
    {
        RowsNotice notice("Copying to Spreadsheet", std::max(records, static_cast<std::size_t>(sheet.rowCount)));
        CsvRecords fields(csv, {});
        // Runs until both the records and the rows are used up. `row` is the one last filled, so
        // the names row gets no record.
        for (bool more = fields.next(); more || youngerSibling(row); more = fields.next()) {
            notice.step();
            row = youngerSibling(row) ? youngerSibling(row) : appendSheetRow(header, row, oldFields);
            prependFields(row, more ? fields.fields() : ",");
        }
    }

    // Marks belong to columns by position, so they move two places along with the old fields.
    std::shift_right(sheet.columnMark.begin(), sheet.columnMark.end(), seriesColumns);
    std::fill_n(sheet.columnMark.begin(), seriesColumns, ColumnMark::None);
    sheet.journal.clear();
    if (dataSlots().series == dataSlots().current)
        clearSheetJournal();
    sizeSheetColumns(dataSlots().series);
}

void loadParamFrame(std::string_view name, std::string_view list)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    const NodeId root = openDataSlot(name, SlotOpen::Replace);
    if (!root)
        return;
    std::string text(list);
    // "[[ColumnName],[0]]" becomes "ColumnName],0]]", which splits into "ColumnName", ",0" and
    // empty pieces that are skipped.
    std::erase_if(text, [](char c) { return c == '"' || c == '\'' || c == '['; });

    DataSlot& sheet = dataSlots()[dataSlots().current];
    NodeId last = noNode;
    for (std::string_view row : split(text, ']')) {
        // This comma stood between two bracketed rows. In the first row a leading comma is an
        // empty field and stays.
        if (last && row.starts_with(','))
            row.remove_prefix(1);
        if (row.empty())
            continue;
        last = appendSheetRow(datasetHeader(root), last, escapeText(row));
        sheet.columnCount = static_cast<int>(std::count(row.begin(), row.end(), ','));
        ++sheet.rowCount;
    }
    printOutf("?Loaded %d x %d ParamFrame: %s\n", sheet.rowCount, sheet.columnCount, name);
    setPageExtents(geometry);
    shell().setFileMenu("");
    shell().redraw(Pane::Sheet);
}

} // namespace tavrik
