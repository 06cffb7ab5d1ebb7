// Single cells of a sheet, and the cells of the document dataset with their programs.

#include "data/data_slots.h"
#include "data/sheet_edit.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/scan.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

// Brings a cell into the shared row fixedRow::cellEditor, replacing what was loaded there. It asks
// for a missing row to be created even when the caller only reads. Gives noNode when there is no
// row or the cell does not load.
NodeId loadCell(int position, int column)
{
    const NodeId row = getSheetRowN(curSheetSlot().root, MissingRows::Create, position);
    return row && loadElem(row, fixedRow::cellEditor, column) ? row : noNode;
}

// Goes through the sibling trees of the document dataset in order, and through the rows under each
// header. The ids are a snapshot, which goes stale once a program changes the dataset.
std::vector<NodeId> documentRows()
{
    std::vector<NodeId> rows;
    for (const NodeId tree : siblingsFrom(dataSlots().docDataset().root)) {
        for (const NodeId row : children(datasetHeader(tree)))
            rows.push_back(row);
    }
    return rows;
}

} // namespace

std::optional<CellTexts> getElementTexts(int position, int column)
{
    if (!loadCell(position, column))
        return std::nullopt;
    return CellTexts{plainText(getElemId(fixedRow::cellEditor)), plainText(getElemCode(fixedRow::cellEditor))};
}

void setElementTexts(std::string_view id, std::string_view code, int position, int column)
{
    const NodeId row = loadCell(position, column);
    if (!row)
        return;
    // An empty code keeps the one that loadCell brought in, whereas an empty id is written and
    // clears the text.
    if (!code.empty())
        setElemCode(fixedRow::cellEditor, escapeText(code));
    setElemId(fixedRow::cellEditor, escapeText(id));
    putElemItem(fixedRow::cellEditor, row, column);
    // No history can undo this, and the DataFrame lacks it until the next statement.
    DataSlot& sheet = curSheetSlot();
    sheet.changedPastHistory = true;
    sheet.frameBehind = sheetHasFrame(sheet);
}

void setSheetRowValues(int position, std::span<const std::string> values)
{
    const bool numbered = holdsRowNumbers(0); // before an empty row joins the sheet
    const NodeId row = getSheetRowN(curSheetSlot().root, MissingRows::Create, position);
    if (!row)
        return;
    AttrLine line(lineOf(row));
    std::string stored = line.raw("id");
    // Positions count from 1 and row numbers from 0: with one program row above the names row, the
    // names are at 2 and the row at position 3 gets number 0.
    if (numbered && rowField(stored, 0).empty())
        stored = withRowField(stored, 0, std::to_string(position - namesRowPosition(curSheetSlot().root) - 1));
    // Field 0 is kept for the row number, so the first value goes to field 1. Fields past the last
    // value stay as they were.
    for (std::size_t field = 0; field < values.size(); ++field)
        stored = withRowField(stored, field + 1, storedField(values[field]));
    setLine(row, line.setRaw("id", stored).str());
    DataSlot& sheet = curSheetSlot();
    sheet.changedPastHistory = true;
    sheet.frameBehind = sheetHasFrame(sheet);
}

// Counts from 1: two program rows before the names row give 3. The result is 0 when the tree has
// no row of another type.
int namesRowPosition(NodeId tree)
{
    const std::span<const NodeId> rows = sheetRows(tree);
    const auto names = std::ranges::find_if(rows, [](NodeId node) { return typeOf(node) != ElemType::ProgramRow; });
    return names == rows.end() ? 0 : static_cast<int>(names - rows.begin()) + 1;
}

std::vector<NodeId> documentCells()
{
    std::vector<NodeId> cells = documentRows();
    std::erase_if(cells, [](NodeId row) { return typeOf(row) != ElemType::Formula; });
    return cells;
}

std::string cellLabels()
{
    if (!dataSlots().docDataset().root)
        return "0,1,2,3,4,5,6,7,8";
    std::string labels;
    for (const NodeId cell : documentCells()) {
        // The masked image is the index of the label's field, so of two cells with the same index
        // the later one wins.
        if (const RlValues rl = rlOf(cell); subtypeOf(rl.type))
            labels = withRowField(labels, rl.image & itemMask, storedField(titleOf(cell)));
    }
    return labels;
}

void runCellPrograms()
{
    // A program may load another document dataset, so each row is looked up afresh.
    for (std::size_t index = 0; index < documentRows().size(); ++index) {
        const AttrLine line = parseNodeAttrs(documentRows()[index]);
        // The preparation runs before the row's program, and also when the row has no program at
        // all.
        if (const std::string preparation = line.text("dt"); !preparation.empty())
            shell().operations().execElement({}, preparation);
        const std::string program = line.text("cp");
        if (program.empty())
            continue;
        // A query that gives no value counts as empty output, so the cell's old text is cleared
        // rather than kept.
        const std::string printed = checkedQuery(program + "\n").value_or("");
        // The program may have left fewer rows than before, so the index is checked against a
        // fresh list before the output is stored, without its final line breaks.
        if (const auto rows = documentRows(); index < rows.size())
            setAttr(rows[index], "id", trimRight(printed, "\r\n"));
    }
    shell().redraw(Pane::Sheet);
}

} // namespace tavrik
