/*
 * Keeps a list of each slot's rows, so that a row is found by number without a walk through its
 * siblings. `sheetRows` brings the list up to date on each call, and the selection and lookup
 * functions go through it; a change among the listed rows that does not move the journal needs
 * `forgetSheetRows`. New rows are built as lines by `setDataRowLine` and hung in the tree by
 * `appendSheetRowLine`. For reading, `RowReader` splits a row into stored fields, and `cellText`
 * or `CellTextReader` decodes them.
 */
#include "data/sheet_rows.h"

#include "data/data_slots.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "elements/tree_edit.h"
#include "platform/text.h"
#include "shell/shell.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace tavrik {
namespace {

DataSlot* slotOfTree(NodeId tree)
{
    const auto found = std::find_if(dataSlots().begin(), dataSlots().end(),
                                    [tree](const DataSlot& slot) { return slot.root == tree; });
    // A slot without a sheet has a null root too, so a null `tree` could match one; it must give
    // no slot.
    return tree && found != dataSlots().end() ? &*found : nullptr;
}

/// Adds the rows that follow the last one listed.
void listRemainingRows(std::vector<NodeId>& rows, NodeId header)
{
    // Looks only behind the last listed row: appended rows are picked up cheaply, but one inserted
    // further up goes unnoticed.
    for (NodeId row = rows.empty() ? firstChild(header) : youngerSibling(rows.back()); row; row = youngerSibling(row))
        rows.push_back(row);
}

NodeId currentRow(int index)
{
    const auto rows = sheetRows(curSheetSlot().root);
    // Index 0 is the names row.
    return index >= 0 && index < std::ssize(rows) ? rows[index] : noNode;
}

} // namespace

NodeId datasetHeader(NodeId tree)
{
    // The header is the first grandchild of the root, and the sheet's rows are its children.
    const NodeId header = firstChild(firstChild(tree));
    return header && typeOf(header) == ElemType::Table ? header : noNode;
}

NodeId addDatasetHeader(NodeId tree, std::string_view source)
{
    const NodeId dataset = insertNamed(AttrLine(ElemType::Table, "").str(), tree, RelCode::FirstChild);
    return insertNamed(AttrLine(ElemType::Table, source).setRaw("rl", "54 0 0 0").str(), dataset, RelCode::FirstChild);
}

std::string dataRowLine(std::string_view storedRow)
{
    std::string line;
    setDataRowLine(line, {storedRow});
    return line;
}

// The parts are joined with nothing between them, so they must bring their own commas.
void setDataRowLine(std::string& line, std::initializer_list<std::string_view> storedRow)
{
    line.assign(dataRowLineStart);
    for (const std::string_view part : storedRow)
        line.append(part);
    line.append(dataRowLineEnd);
}

NodeId appendSheetRow(NodeId header, NodeId last, std::string_view storedRow)
{
    return appendSheetRowLine(header, last, dataRowLine(storedRow));
}

NodeId appendSheetRowLine(NodeId header, NodeId last, std::string_view line)
{
    // Passing the returned node as the next `last` appends row after row without a search for the
    // end.
    return insertNamed(line, last ? last : header, last ? RelCode::After : RelCode::FirstChild);
}

// The span views a list that a later call may clear or grow, so a caller that lets the window
// paint or changes rows meanwhile must copy it first. Trees outside the slots share one list,
// which is built anew on each call.
std::span<const NodeId> sheetRows(NodeId tree)
{
    static std::vector<NodeId> rowsOfLooseTree;
    const NodeId header = datasetHeader(tree);
    DataSlot* const slot = slotOfTree(tree);
    std::vector<NodeId>& rows = slot ? slot->rowIndex : rowsOfLooseTree;

    // Undo and Redo bring rows back and take them away without a word, but they move the journal.
    const bool journalMoved =
        !slot || std::exchange(slot->rowIndexJournalPos, sheetJournal()->position) != sheetJournal()->position;
    // The second test catches a first row that was replaced or removed without a move of the
    // journal.
    if (journalMoved || (!rows.empty() && rows.front() != firstChild(header)))
        rows.clear();
    listRemainingRows(rows, header);
    return rows;
}

void forgetSheetRows(NodeId tree)
{
    if (DataSlot* const slot = slotOfTree(tree))
        slot->rowIndex.clear();
}

bool isProgramRow(NodeId row)
{
    return kindOf(row) == NodeKind::ProgramRow;
}

// The result holds until the next call, which refills the same buffers.
std::span<const std::string_view> RowReader::fields(NodeId row)
{
    fetchText(lineHandle(row), line_);
    std::string_view list = rawAttr(line_, "id").value_or("");
    RowQuotes quotes = RowQuotes::Data;
    // An "id" of nothing but commas, such as ",,", counts as empty; only then does a program row
    // show its "cp" text, which is split by its own quote rules.
    if (list.find_first_not_of(',') == std::string_view::npos) {
        if (const auto program = rawAttr(line_, "cp"); program && typeOf(row) == ElemType::ProgramRow) {
            list = *program;
            quotes = RowQuotes::Program;
        }
    }
    return fields(list, quotes);
}

std::span<const std::string_view> RowReader::fields(std::string_view list, RowQuotes quotes)
{
    fields_.clear();
    FieldScanner scanner(list, quotes);
    while (auto field = scanner.next())
        fields_.push_back(*field);
    return fields_;
}

namespace {

bool needsDecoding(std::string_view field)
{
    // Other fields, plain numbers among them, are used as stored, without a copy.
    return std::any_of(field.begin(), field.end(), [](char c) { return c == '&' || c == '\''; });
}

} // namespace

// The result views either `field` or `storage`, so another call with the same `storage` may
// overwrite it.
std::string_view cellText(std::string_view field, std::string& storage)
{
    if (!needsDecoding(field))
        return field;
    return storage = fieldValue(field);
}

std::span<const std::string_view> CellTextReader::texts(std::span<const std::string_view> fields)
{
    // The decoded values are viewed only once all are there, since the memory may move meanwhile.
    constexpr std::size_t asStored = SIZE_MAX;
    decoded_.clear();
    ends_.clear();
    for (const std::string_view field : fields) {
        const bool decodes = needsDecoding(field);
        if (decodes)
            appendFieldValue(decoded_, field);
        // Marks where the field's text ends in `decoded_`. A decoded text of 3 characters, a plain
        // field and a decoded text of 2 give 3, `asStored`, 5; the last text then starts at 3,
        // since plain fields do not move `start`.
        ends_.push_back(decodes ? decoded_.size() : asStored);
    }
    texts_.clear();
    std::size_t start = 0;
    for (std::size_t field = 0; field < fields.size(); ++field) {
        if (ends_[field] == asStored) {
            texts_.push_back(fields[field]);
            continue;
        }
        texts_.push_back(std::string_view(decoded_).substr(start, ends_[field] - start));
        start = ends_[field];
    }
    return texts_;
}

// `position` counts from 1, which is the names row.
NodeId getSheetRowN(NodeId tree, MissingRows missing, int position)
{
    const auto rows = sheetRows(tree);
    const NodeId header = datasetHeader(tree);
    if (position <= 0 || !header)
        return noNode;
    if (position <= std::ssize(rows))
        return rows[position - 1];
    if (missing == MissingRows::Leave)
        return noNode;

    NodeId last = rows.empty() ? noNode : rows.back();
    // With 3 rows and position 5 this adds two empty rows and returns the fifth. The index takes
    // them in at the next `sheetRows`.
    for (auto count = std::ssize(rows); count < position; ++count)
        last = appendSheetRow(header, last, "");
    if (DataSlot* const slot = slotOfTree(tree))
        slot->rowCount = position;
    return last;
}

bool isSheetRowSelected(int index)
{
    return isRowSelected(currentRow(index));
}

void selectSheetRow(int index)
{
    if (const NodeId row = currentRow(index)) {
        setRowSelected(row, true);
        dataSlots()[curSheet()].sheetFlags.set(SheetFlag::RowsSelected);
    }
}

void deselectSheetRow(int index)
{
    // The slot's flag is left as it was, even if no selected row remains;
    // `surveySheetRowSelection` works it out again.
    if (const NodeId row = currentRow(index))
        setRowSelected(row, false);
}

void clearSheetRowSelection()
{
    for (const NodeId row : sheetRows(curSheetSlot().root))
        setRowSelected(row, false);
    dataSlots()[curSheet()].sheetFlags.clear(SheetFlag::RowsSelected);
}

bool surveySheetRowSelection()
{
    const auto rows = sheetRows(curSheetSlot().root);
    const bool any = std::any_of(rows.begin(), rows.end(), isRowSelected);
    dataSlots()[curSheet()].sheetFlags.set(SheetFlag::RowsSelected, any);
    return any;
}

void selectSheetRows(NodeId tree, std::string_view list)
{
    // A list without a bracket leaves the selection alone, while "[]" clears it.
    const std::size_t open = list.find('[');
    if (open == std::string_view::npos)
        return;
    const auto rows = sheetRows(tree ? tree : curSheetSlot().root);
    for (const NodeId row : rows)
        setRowSelected(row, false);

    list.remove_prefix(open + 1);
    for (const std::string_view item : split(list.substr(0, list.find(']')), ',')) {
        const auto number = parseInt(item);
        // Numbers count the rows below the names row from 0: of 4 rows, 0 to 2 can be selected,
        // and 0 is `rows[1]`.
        if (number && *number >= 0 && *number < std::ssize(rows) - 1)
            setRowSelected(rows[*number + 1], true);
    }
}

// Frees the rows whose fields are all empty and returns how many went. A null `tree` means the
// current sheet.
int findFreeRow(NodeId tree)
{
    if (!tree)
        tree = curSheetSlot().root;
    // The window paints now and then while the rows are looked at, so that none goes before all are.
    std::vector<NodeId> empty;
    const NodeId names = firstChild(datasetHeader(tree));
    RowsNotice notice("Looking for empty rows", sheetRows(tree).size());
    for (const NodeId row : children(datasetHeader(tree))) {
        notice.step();
        const AttrLine line = parseNodeAttrs(row);
        // A row that Insert Rows made holds one empty field a column, its number included.
        const auto fields = splitRow(line.raw("id"));
        // The names row stays even when empty, as do a row without an "id" and one that holds a
        // program.
        if (row != names && line.has("id") && line.raw("cp").empty() &&
            std::ranges::all_of(fields, [](std::string_view field) { return field.empty(); }))
            empty.push_back(row);
    }
    for (const NodeId row : empty)
        freeSubtree(row);
    const int removed = static_cast<int>(empty.size());
    // The index would otherwise still list the freed nodes.
    forgetSheetRows(tree);
    if (removed > 0 && tree == dataSlots()[dataSlots().current].root)
        endSheetHistory();
    return removed;
}

RowsNotice::~RowsNotice()
{
    // A run too short to reach the first interval leaves the notice untouched.
    if (done_ >= rowsBetweenNotices)
        shell().showNotice({});
}

void RowsNotice::show()
{
    shell().showNotice(fmt::format("{}: {} of {} rows", doing_, done_, rows_));
}

} // namespace tavrik
