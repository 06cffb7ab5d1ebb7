#include "data/sheet_edit.h"

#include "data/data_slots.h"
#include "data/sheet_metrics.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "shell/clipboard.h"
#include "shell/shell.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace tavrik {
namespace {

using Fields = std::vector<std::string_view>;

std::span<const NodeId> currentRows()
{
    return sheetRows(curSheetSlot().root);
}

/// What Copy Column and Copy Rows put on the clipboard, beside the text that other programs read.
constexpr std::string_view columnFormat = "application/x-tavrik-sheet-column";
constexpr std::string_view rowsFormat = "application/x-tavrik-sheet-rows";

/// The items of the list "[...]" that a copy of ours left under `format`; nothing for any other clipboard text.
std::optional<std::string> clipboardList(std::string_view format)
{
    const std::optional<std::string> text = ownClipboardText(format);
    if (!text)
        return std::nullopt;
    const std::size_t open = text->find('[');
    if (open == std::string::npos)
        return std::nullopt;
    const std::size_t close = text->rfind(']');
    return escapeText(text->substr(open + 1, close != std::string::npos && close > open ? close - open - 1 : close));
}

// Columns

/// Lets `change` edit the fields of each row, the names row first. Everything else about a row stays.
/// The history ends here, because it would bring back rows of the old shape; the sheet stays edited.
void rewriteRows(std::string_view doing, const std::function<void(Fields&, NodeId row)>& change)
{
    commitCellEdit();
    // The window paints the sheet now and then meanwhile, which may rebuild the index of its rows.
    const std::vector<NodeId> rows(currentRows().begin(), currentRows().end());
    RowsNotice notice(doing, rows.size());
    for (const NodeId row : rows) {
        notice.step();
        AttrLine line = parseNodeAttrs(row);
        const std::string stored = line.raw("id");
        if (stored.empty() && isProgramRow(row))
            continue;
        Fields fields = splitRow(stored);
        change(fields, row);
        setLine(row, line.setRaw("id", joinRow(fields)).str());
    }
    endSheetHistory();
}

int namedFieldCount()
{
    return static_cast<int>(sheetColumnNames(curSheetSlot().root).size());
}

template <typename PerColumn>
void removeEntry(PerColumn& entries, int field)
{
    std::shift_left(entries.begin() + field, entries.end(), 1);
}

template <typename PerColumn>
void repeatEntry(PerColumn& entries, int field)
{
    std::copy_backward(entries.begin() + field, entries.end() - 1, entries.end());
}

/// Inserts a field into every row that reaches as far. `next` gives each row's stored field, and is asked for
/// every row so that a short one does not shift the values of those below it. Field 0 holds the rows' own numbers,
/// so a column put at column A becomes the first after them.
bool insertField(int field, std::string_view doing, const std::function<std::string(NodeId row)>& next)
{
    field = std::max(field, 1);
    const int count = namedFieldCount();
    if (field < 0 || field > count || count == 0)
        return false;
    if (count >= maxSheetColumns) {
        printOutf("!A sheet holds at most %d columns.\n", maxSheetColumns);
        return false;
    }
    std::string value;
    rewriteRows(doing, [&](Fields& fields, NodeId row) {
        value = next(row);
        if (std::ssize(fields) < field && value.empty())
            return;
        fields.resize(std::max<std::size_t>(fields.size(), field));
        fields.insert(fields.begin() + field, value);
    });

    DataSlot& sheet = curSheetSlot();
    repeatEntry(sheet.columnWidth, field);
    repeatEntry(sheet.pointOffset, field);
    repeatEntry(sheet.columnMark, field);
    sheet.columnMark[field] = ColumnMark::None;
    ++sheet.columnCount;
    return true;
}

/// The order of fields after a block of them moved by one place; `order[n]` is the field that goes to position n.
std::vector<int> shiftedOrder(int fieldCount, int first, int count, int shift)
{
    std::vector<int> order(fieldCount);
    std::iota(order.begin(), order.end(), 0);
    const auto block = order.begin() + first;
    if (shift > 0)
        std::rotate(block - 1, block, block + count);
    else
        std::rotate(block, block + count, block + count + 1);
    return order;
}

template <typename PerColumn>
void permute(PerColumn& entries, const std::vector<int>& order)
{
    const PerColumn old = entries;
    for (std::size_t position = 0; position < order.size(); ++position)
        entries[position] = old[order[position]];
}

// Rows

/// The selected rows. The names row stays where it is, so only a copy includes it.
std::vector<NodeId> selectedRows(bool withNames)
{
    const auto rows = currentRows();
    std::vector<NodeId> selected;
    std::copy_if(rows.begin() + (withNames ? 0 : 1), rows.end(), std::back_inserter(selected), isRowSelected);
    return selected;
}

std::string emptyFields()
{
    return std::string(std::max(namedFieldCount(), 1) - 1, ',');
}

/// The row that new rows follow when they go before the row at `position`.
NodeId rowAbove(int position)
{
    const auto rows = currentRows();
    return rows[std::clamp<std::ptrdiff_t>(position - 2, 0, std::ssize(rows) - 1)];
}

void insertEmptyRows()
{
    const std::string line = dataRowLine(emptyFields());
    NodeId runStart = noNode;
    NodeId previous = noNode;
    const std::vector<NodeId> selected = selectedRows(false);
    RowsNotice notice("Inserting rows", selected.size());
    for (const NodeId row : selected) {
        notice.step();
        if (youngerSibling(previous) != row)
            runStart = row;
        insertNode(sheetJournal(), line, runStart, RelCode::Before);
        previous = row;
    }
}

void insertProgramRow(int position, int subtype)
{
    const AttrLine line(RlValues{.type = withSubtype(ElemType::ProgramRow, subtype)}, emptyFields());
    insertNode(sheetJournal(), line.str(), rowAbove(position), RelCode::After, NodeKind::ProgramRow);
}

void deleteRows()
{
    const std::vector<NodeId> selected = selectedRows(false);
    RowsNotice notice("Deleting the rows", selected.size());
    for (const NodeId row : selected) {
        notice.step();
        setRowSelected(row, false);
        hangNode(row);
    }
}

/// False when no row is selected.
bool copyRows()
{
    std::vector<std::string> lists;
    const std::vector<NodeId> selected = selectedRows(true);
    RowsNotice notice("Copying the rows", selected.size());
    for (const NodeId row : selected) {
        notice.step();
        lists.push_back("[" + attrOf(row, "id") + "]");
    }
    if (!lists.empty())
        setOwnClipboardText("[" + join(lists, ",") + "]", rowsFormat);
    return !lists.empty();
}

bool endsInsideQuotes(std::string_view storedRow)
{
    const Fields fields = splitRow(storedRow);
    return std::any_of(fields.begin(), fields.end(),
                       [](std::string_view field) { return field.starts_with("&quot;") && !isQuotedField(field); });
}

/// The rows of "[a,b],[c,d]", or of a single row "a,b". A "],[" inside a quoted cell parts nothing.
std::vector<std::string_view> splitRowLists(std::string_view list)
{
    list = trim(list);
    if (!list.starts_with('['))
        return {list};

    std::vector<std::string_view> rows;
    std::size_t start = 1;
    for (std::size_t close = list.find(']'); close != std::string_view::npos; close = list.find(']', close + 1)) {
        const std::string_view row = list.substr(start, close - start);
        const std::size_t next = list.find_first_not_of(", ", close + 1);
        const bool isLast = next == std::string_view::npos;
        const bool startsNext = !isLast && list[close + 1] == ',' && list[next] == '[';
        if (isLast || (startsNext && !endsInsideQuotes(row))) {
            rows.push_back(row);
            start = next + 1;
        }
    }
    return rows;
}

void pasteRows(int position)
{
    const auto list = clipboardList(rowsFormat);
    if (!list)
        return;
    NodeId last = rowAbove(position);
    const std::vector<std::string_view> rows = splitRowLists(*list);
    RowsNotice notice("Pasting the rows", rows.size());
    for (const std::string_view row : rows) {
        notice.step();
        last = insertNode(sheetJournal(), dataRowLine(row), last, RelCode::After);
    }
}

/// The row count, the rows-selected bit and the DataFrame follow the rows as they now stand.
void settleSheetRows()
{
    DataSlot& sheet = curSheetSlot();
    sheet.rowCount = static_cast<int>(currentRows().size());
    surveySheetRowSelection();
    if (sheetHasFrame(sheet))
        refreshSheetFrame();
}

void changeRows(RowCommand command, int position, int programSubtype)
{
    const UndoBracket oneStep(sheetJournal());
    if (command == RowCommand::Insert)
        insertEmptyRows();
    else if (command == RowCommand::InsertProgramRow)
        insertProgramRow(position, programSubtype);
    else if (command == RowCommand::Paste)
        pasteRows(position);
    else
        deleteRows();
}

} // namespace

bool editSheetColumn(int column)
{
    const int field = column - 1;
    if (field < 0 || field >= std::min(namedFieldCount(), maxSheetColumns))
        return false;
    if (field == 0) {
        // Without them the first column of values would number the rows, and leave the DataFrame and the file.
        printOut("?Column A holds the rows' own numbers, which stay: cut a column of values.\n");
        return false;
    }
    rewriteRows("Cutting the column", [field](Fields& fields, NodeId) {
        if (field < std::ssize(fields))
            fields.erase(fields.begin() + field);
    });

    DataSlot& sheet = curSheetSlot();
    removeEntry(sheet.columnWidth, field);
    removeEntry(sheet.pointOffset, field);
    removeEntry(sheet.columnMark, field);
    sheet.columnMark.back() = ColumnMark::None;
    --sheet.columnCount;
    return true;
}

void copySheetColumn(int column)
{
    if (column < 1 || column > namedFieldCount()) {
        printOut("?There is no column here to copy.\n");
        return;
    }
    commitCellEdit();
    const std::vector<NodeId> rows(currentRows().begin(), currentRows().end());
    RowsNotice notice("Copying the column", rows.size());
    std::string list = "[";
    for (const NodeId row : rows) {
        notice.step();
        const std::string stored = rawAttrOf(row, "id");
        if (!stored.empty() || !isProgramRow(row))
            list.append(xmlUnescape(rowField(stored, column - 1), NumericRefs::Decode, CrLf::Kept)).push_back(',');
    }
    list.back() = ']';
    setOwnClipboardText(list, columnFormat);
}

bool pasteSheetColumn(int column)
{
    const auto list = clipboardList(columnFormat);
    if (!list) {
        printOut("?The clipboard holds no column to paste: Copy Column or Cut Column puts one there.\n");
        return false;
    }
    FieldScanner items(*list);
    return insertField(column - 1, "Pasting the column",
                       [&items](NodeId) { return std::string(items.next().value_or("")); });
}

bool insertSheetColumn(int column, NewColumn kind)
{
    int number = 0;
    return insertField(column - 1, "Inserting a column", [&](NodeId row) -> std::string {
        if (kind == NewColumn::Empty || isFirstChild(row) || isProgramRow(row))
            return {};
        return std::to_string(kind == NewColumn::Ones ? 1 : number++);
    });
}

void clipSheetRows(RowCommand command, int position, int programSubtype)
{
    if (currentRows().empty())
        return;
    commitCellEdit();
    if (command == RowCommand::Copy) {
        if (!copyRows())
            printOut("?No row is selected to copy: a click in the gutter selects one.\n");
        return;
    }
    if (command == RowCommand::Cut)
        copyRows();
    if (command == RowCommand::Paste && !clipboardList(rowsFormat)) {
        printOut("?The clipboard holds no rows to paste: Copy Rows or Cut Rows puts them there.\n");
        return;
    }

    changeRows(command, position, programSubtype);
    forgetSheetRows(curSheetSlot().root);
    settleSheetRows();
    refreshUndoMenu();
}

void sheetJournalStepped()
{
    if (datasetHeader(curSheetSlot().root))
        settleSheetRows();
}

void sheetCellWritten()
{
    if (sheetHasFrame(curSheetSlot()))
        curSheetSlot().frameBehind = true;
}

void refreshStaleFrames()
{
    for (DataSlotId slot = firstDataSlot; slot.index() < dataSlotCount; ++slot) {
        if (dataSlots()[slot].root && dataSlots()[slot].frameBehind)
            refreshSheetFrame(slot);
    }
}

bool holdsRowNumbers(int field)
{
    const DataSlot& sheet = curSheetSlot();
    return field == 0 && sheet.name != seriesSheetName && !sheetHasRowLabels(sheet.root);
}

bool markSheetField(int field, ColumnMark mark)
{
    if (field < 0 || field >= maxSheetColumns)
        return false;
    if (mark != ColumnMark::None && holdsRowNumbers(field)) {
        printOutf("?Column %s holds the rows' own numbers, the index of the DataFrame: mark a column of values.\n",
                  columnLabel(field));
        return false;
    }
    curSheetSlot().columnMark[field] = mark;
    return true;
}

bool moveSheetColumns(int first, int count, int shift)
{
    const int fieldCount = std::min(namedFieldCount(), maxSheetColumns);
    const bool fits = shift > 0 ? first >= 2 && first + count <= fieldCount : first >= 1 && first + count < fieldCount;
    if (count < 1 || !fits)
        return false;
    const std::vector<int> order = shiftedOrder(fieldCount, first, count, shift);
    rewriteRows("Moving the columns", [&](Fields& fields, NodeId) {
        if (std::ssize(fields) <= std::min(first, first - shift))
            return; // the row ends before the fields that move
        fields.resize(std::max<std::size_t>(fields.size(), fieldCount));
        const Fields old = fields;
        for (int position = 0; position < fieldCount; ++position)
            fields[position] = old[order[position]];
    });
    DataSlot& sheet = curSheetSlot();
    permute(sheet.columnWidth, order);
    permute(sheet.pointOffset, order);
    permute(sheet.columnMark, order);
    return true;
}

} // namespace tavrik
