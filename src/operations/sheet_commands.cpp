/*
 * Carries out the sheet's menu commands, which are found by name in one table. Small wrappers
 * supply what the commands share: onData refuses an empty sheet, editColumn closes an open edit
 * and refreshes after a change, and thenRepaint shows the selections afterwards. Commands on a
 * cell or column learn their place from the mouse when they run. Three counts meet here: a hit
 * column is one more than its field, index 0 of the sheet's rows is the names row, and users
 * number the data rows from 0.
 */
#include "operations/named_commands.h"

#include "data/data_slots.h"
#include "data/sheet_edit.h"
#include "data/sheet_metrics.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"
#include "data/view/sheet_geometry.h"
#include "data/view/sheet_scrolling.h"
#include "diagrams/element_edit.h"
#include "documents/sheet_tables.h"
#include "elements/attr_line.h"
#include "elements/char_class.h"
#include "elements/data_row.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "operations/output_target.h"
#include "operations/sheet_selection.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "shell/clipboard.h"
#include "shell/commands.h"
#include "shell/operations.h"
#include "shell/shell.h"
#include "ui/prompts.h"

#include <charconv>
#include <limits>

namespace tavrik {

namespace {

/// The hit column of field 0, the rows' own numbers.
constexpr int firstFieldColumn = 1;

void repaint()
{
    shell().redraw(Pane::Sheet);
}

/// The hit column under the mouse; 0 is the gutter.
int columnUnderMouse()
{
    return hitTestCell().column;
}

/// A command on the rows, columns or cells of the sheet, which has none while it is empty.
template <void (*Run)()>
void onData()
{
    // The names row counts as a row here, so a sheet that has just its names passes; commands that
    // need data rows must check for them.
    if (sheetRows(curSheetSlot().root).empty())
        printOutf("?The sheet \"%s\" is empty: it has no rows or columns to work on.\n", curSheetSlot().name);
    else
        Run();
}

// The command is a template argument, so each menu entry gets a plain function that onData can
// take in turn. An open edit is ended first, while the rows are still where it began.
template <RowCommand command>
void editRows()
{
    endElementEdit();
    clipSheetRows(command, hitTestCell().row);
    repaint();
}

// `edit` gets the hit column, not the field, and returns whether the sheet changed. On false the
// widths, selections and frame are left alone. After a change the columns are sized before the
// selections are shown, and the frame follows last.
void editColumn(bool (*edit)(int column))
{
    endElementEdit();
    if (!edit(columnUnderMouse()))
        return;
    sizeSheetColumns(curSheet());
    showSheetSelections();
    refreshSheetFrame();
}

template <NewColumn kind>
void insertColumn()
{
    // The lambda captures nothing, as `kind` is a template argument; that lets it convert to the
    // function pointer that editColumn expects.
    editColumn([](int column) { return insertSheetColumn(column, kind); });
}

void copyColumn()
{
    copySheetColumn(columnUnderMouse());
}

void pasteColumn()
{
    editColumn(pasteSheetColumn);
}

void cutColumn()
{
    editColumn([](int column) {
        // The copy has to come first, because the values can't be read once the column is gone.
        // For field 0 editSheetColumn is still called, and its answer decides whether anything is
        // refreshed.
        if (column != firstFieldColumn) // the rows' own numbers stay, and the clipboard with them
            copySheetColumn(column);
        return editSheetColumn(column);
    });
}

template <ColumnMark mark>
void markColumn()
{
    // The gutter, hit column 0, gives -1 here and is turned away by the next check, which also
    // keeps columnMark.at within its range.
    const int field = columnUnderMouse() - 1;
    if (field < 0 || field >= maxSheetColumns)
        return;
    // Clearing a column that has no mark is answered with a message, so the command does not seem
    // to do nothing. markSheetField decides about the other cases, and the selections are shown
    // again only if it accepts.
    if (mark == ColumnMark::None && curSheetSlot().columnMark.at(field) == ColumnMark::None)
        printOutf("?Column %s has no mark to clear.\n", columnLabel(field));
    else if (markSheetField(field, mark))
        showSheetSelections();
}

// `position` counts from 1, where 1 is the names row, and `column` is a hit column, so its field
// is one less. MissingRows::Leave keeps a mere copy from adding rows to the sheet. The gutter and
// a missing row copy nothing.
void copyCell(int position, int column)
{
    const NodeId row = getSheetRowN(curSheetSlot().root, MissingRows::Leave, position);
    if (row && column > 0)
        setClipboardText(fieldValue(rowField(rawAttrOf(row, "id"), column - 1)));
}

/// Puts a column's name on the clipboard; an empty one, as the rows' own numbers have, is said instead.
void copyName(int field, const std::string& name)
{
    if (name.empty())
        printOutf("?Column %s has no name to copy.\n", columnLabel(field));
    else
        setClipboardText(name);
}

void copyColumnName()
{
    const int field = columnUnderMouse() - 1;
    // Position 1 is the names row. The gutter gives field -1 and ends here silently, while field 0
    // goes on to copyName.
    if (const NodeId names = getSheetRowN(curSheetSlot().root, MissingRows::Leave, 1); names && field >= 0)
        copyName(field, fieldValue(rowField(rawAttrOf(names, "id"), field)));
}

void copyCellUnderMouse()
{
    const CellHit hit = hitTestCell();
    copyCell(hit.row, hit.column);
}

void showCellUnderMouse()
{
    const CellHit hit = hitTestCell();
    printOutf("=: %4x  %4x", hit.column, hit.row);
}

void copyFrameColumnName()
{
    const std::vector<std::string> names = sheetColumnNames(curSheetSlot().root);
    // The frame may have fewer columns than the place under the mouse suggests, so the field is
    // checked against the number of names, not against the sheet's limit.
    if (const int field = columnUnderMouse() - 1; field >= 0 && field < std::ssize(names))
        copyName(field, names[field]);
}

void gotoRow(int firstRow)
{
    // Callers rely on this: gotoEnd and gotoNextSelected can pass a negative row. It has to
    // precede the comparison below, so that -5 on a sheet already at its beginning is reported as
    // being there.
    firstRow = std::max(firstRow, 0);
    if (firstRow == curSheetSlot().firstRow) {
        printOutf("?The sheet \"%s\" shows row %d at the top already.\n", curSheetName(), firstRow);
        return;
    }
    scrollSheetToRow(firstRow);
    repaint();
}

/// A row number as the user typed it; a number too large for any row reads as the largest. None for other text,
/// which is said.
std::optional<std::int64_t> rowNumber(std::string_view typed)
{
    const std::string_view digits = trim(typed);
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The test for a leading digit refuses "-5", which from_chars would accept, and the test of
    // `end` refuses "12a". A number that is too large passes both, because from_chars still moves
    // past its digits.
    if (digits.empty() || !hasClass(digits.front(), CharClass::Digit) || end != digits.data() + digits.size()) {
        printOutf("?\"%s\" is no row number: rows are numbered from 0.\n", digits);
        return std::nullopt;
    }
    // On overflow from_chars leaves `number` unchanged, so the largest value is put in its place.
    // "99999999999999999999" thus reads as a very high row, and the callers can tell the user so.
    return error == std::errc::result_out_of_range ? std::numeric_limits<std::int64_t>::max() : number;
}

void askForRow(std::string_view prompt)
{
    const auto answer = askText(prompt);
    // Cancelling and leaving the field blank both end the command without a message.
    if (!answer || trim(*answer).empty())
        return;
    // Rows are scrolled to as int, so 3000000000 is reported here instead of being cut down by the
    // cast. Text that is no number falls through both branches, since rowNumber has reported it.
    if (const auto row = rowNumber(*answer); row && *row > std::numeric_limits<int>::max())
        printOutf("?Row %s lies past the last row that a sheet can show.\n", trim(*answer));
    else if (row)
        gotoRow(static_cast<int>(*row));
}

bool anyRowSelected()
{
    return std::ranges::any_of(sheetRows(curSheetSlot().root), isRowSelected);
}

/// Brings the next selected row below the top one to the top; after the last, the first again.
void gotoNextSelected()
{
    // Besides giving the message, this guarantees that the second search below finds a row;
    // otherwise `next` could stay at the end.
    if (!anyRowSelected()) {
        printOutf("?No row of the sheet \"%s\" is selected, so there is none to go to.\n", curSheetName());
        return;
    }
    const auto rows = sheetRows(curSheetSlot().root);
    // gotoRow receives the index less one, so the row at the top has the index firstRow + 1 and
    // the search begins one after it. With indexes 5 and 9 selected and firstRow 4, it begins at
    // 6, finds 9 and goes to 8; the next call begins at 10, finds none and wraps round to 5.
    // std::min keeps the start within the rows.
    const auto top = std::min<std::ptrdiff_t>(curSheetSlot().firstRow + 2, std::ssize(rows));
    auto next = std::find_if(rows.begin() + top, rows.end(), isRowSelected);
    if (next == rows.end())
        next = std::ranges::find_if(rows, isRowSelected);
    gotoRow(static_cast<int>(next - rows.begin()) - 1);
}

void gotoEnd()
{
    constexpr int rowsKeptInView = 20;
    // With 100 rows this goes to row 80. On a sheet of fewer than 20 the result is negative, and
    // gotoRow makes it 0.
    gotoRow(curSheetSlot().rowCount - rowsKeptInView);
}

void selectRangeOfRows()
{
    // The user counts the data rows from 0, and index 0 is the names row.
    const auto range = askRange("Enter Row Numbers (Inclusive)");
    if (!range || range->starting.empty())
        return;
    const auto first = rowNumber(range->starting);
    // An empty ending means the single row in `starting`. Both texts are parsed before either
    // result is tested, so two bad entries are both reported.
    const auto last = range->ending.empty() ? first : rowNumber(range->ending);
    if (!first || !last)
        return;
    // The names row is left out. The count is signed, so a sheet without rows gives -1 and not a
    // huge number, and the next test catches it.
    const std::int64_t dataRows = std::ssize(sheetRows(curSheetSlot().root)) - 1;
    if (dataRows < 1) {
        printOutf("?The sheet \"%s\" has no data rows to select.\n", curSheetName());
        return;
    }
    // A range whose start lies past the data is refused, as is one that runs backwards. With 10
    // data rows, 9 is the highest start that is accepted.
    if (*last < *first || *first >= dataRows) {
        printOutf("?Rows %d to %d select nothing: the data rows of the sheet \"%s\" are numbered 0 to %d.\n", *first,
                  *last, curSheetName(), dataRows - 1);
        return;
    }
    selectRowRange(*first + 1, std::min(*last, dataRows) + 2);
    repaint();
}

void clearAllSelections()
{
    // Column marks and row selections are separate, and the message appears only when both are
    // absent. clearRowSelections looks at the rows alone.
    if (!curSheetSlot().anyColumnMarked() && !anyRowSelected())
        printOutf("?No column of the sheet \"%s\" is marked and no row is selected: there is nothing to clear.\n",
                  curSheetName());
    else
        clearSheetSelections();
}

void clearRowSelections()
{
    if (!anyRowSelected())
        printOutf("?No row of the sheet \"%s\" is selected: there is nothing to clear.\n", curSheetName());
    else
        clearSheetRowSelection();
}

// Works with one fixed expression, so Python must already hold a frame "cars32" with a column
// "Cylinders".
void setRowTest()
{
    selectSheetRows(0, evalText("cars32.loc[cars32['Cylinders'] == 6].index"));
    repaint();
}

/// Removes the cell programs that have no text at all from the document's datasets.
void cleanupSheetFile()
{
    int removed = 0;
    const NodeId root = dataSlots().docDataset().root;
    for (NodeId dataset : children(root)) {
        const NodeId header = firstChild(dataset);
        if (typeOf(header) != ElemType::Table)
            break;
        for (NodeId cell : children(header)) {
            const AttrLine line = parseNodeAttrs(cell);
            // The three texts are joined so that one test covers them: a formula cell goes only if
            // its "id", "cp" and "sy" are all empty.
            if (line.rl().kind() == ElemType::Formula && (line.raw("id") + line.raw("cp") + line.raw("sy")).empty()) {
                freeSubtree(cell);
                ++removed;
            }
        }
    }
    // Comes after the loop, since the remembered rows would otherwise still describe the dataset
    // as it was before the cells were freed.
    forgetSheetRows(root);
    if (removed == 0)
        printOut("?Cleanup Spreadsheet File removed nothing: no cell of the spreadsheet overlay is without text.\n");
}

// Wraps a command that takes no arguments, so the table can hold it as a plain function. The
// selections are shown again even if the command found nothing to do.
template <void (*change)()>
void thenRepaint()
{
    change();
    showSheetSelections();
}

void removeEmptyRows()
{
    endElementEdit();
    // A result of 0 means that no empty row was found. Otherwise the row count is taken afresh
    // from the rows that remain, because gotoEnd and others go by it.
    if (findFreeRow(0) == 0) {
        printOutf("?Cleanup Dataset removed nothing: no row of the sheet \"%s\" is empty.\n", curSheetSlot().name);
        return;
    }
    curSheetSlot().rowCount = static_cast<int>(sheetRows(curSheetSlot().root).size());
    // A sheet without a DataFrame behind it has nothing to bring up to date.
    if (sheetHasFrame(curSheetSlot()))
        refreshSheetFrame();
}

void resetColumnWidths()
{
    // A copy of the widths, taken before sizing; comparing it afterwards is how the command knows
    // whether to say that nothing changed.
    const auto before = curSheetSlot().columnWidth;
    sizeSheetColumns(curSheet());
    if (curSheetSlot().columnWidth == before)
        printOutf("?The columns of the sheet \"%s\" have the widths of their values already.\n", curSheetName());
}

// The texts are the keys by which commands are found, so a menu entry must match its text here
// exactly. Entries wrapped in onData are refused on an empty sheet. The "Goto" entries are not
// wrapped, so they have to cope with a sheet that has no rows.
constexpr NamedCommand commands[] = {
    {"Copy Spreadsheet(Selection) to Document",
     [] { sheetToRtfTable2(outputDocument(shell().operations().runTarget())); }},
    {"Print Dataset to Report", [] { sheetToRtfTable2(reportDocument()); }},
    {"Print Dataset to Trace", [] { sheetToRtfTable2(traceAtEnd()); }},
    {"Print Spreadsheet to Report", [] { sheetToRtfTable(reportDocument()); }},
    {"Print Spreadsheet to Trace", [] { sheetToRtfTable(traceAtEnd()); }},
    {"Load Spreadsheet Overlay...", [] { shell().commandTo(Pane::Diagram, Cmd::LoadOverlay); }},
    {"Save Spreadsheet Overlay As...", [] { shell().commandTo(Pane::Diagram, Cmd::SaveOverlay); }},
    {"Cleanup Dataset", thenRepaint<removeEmptyRows>},
    {"Cleanup Spreadsheet File", thenRepaint<cleanupSheetFile>},

    {"Insert Rows", onData<editRows<RowCommand::Insert>>},
    {"Insert Spreadsheet Row", onData<editRows<RowCommand::InsertProgramRow>>},
    {"Delete Rows", onData<editRows<RowCommand::Delete>>},
    {"Cut Rows", onData<editRows<RowCommand::Cut>>},
    {"Copy Rows", onData<editRows<RowCommand::Copy>>},
    {"Paste Rows", onData<editRows<RowCommand::Paste>>},

    {"Cut Column", onData<cutColumn>},
    {"Copy Column", onData<copyColumn>},
    {"Paste Column", onData<pasteColumn>},
    {"Insert Empty Column", onData<insertColumn<NewColumn::Empty>>},
    {"Insert Column with Ones", onData<insertColumn<NewColumn::Ones>>},
    {"Insert Column with an Index", onData<insertColumn<NewColumn::Index>>},
    {"Reset all Column widths", thenRepaint<resetColumnWidths>},

    {"Copy Column Name", onData<copyColumnName>},
    {"Copy DataFrame Column Name", onData<copyFrameColumnName>},
    {"Copy Cell Content to Clipboard", onData<copyCellUnderMouse>},

    {"Mark Column as X", onData<markColumn<ColumnMark::X>>},
    {"Mark Column as Y", onData<markColumn<ColumnMark::Y>>},
    {"Mark Column as Z", onData<markColumn<ColumnMark::Z>>},
    {"Clear Marked Column", onData<markColumn<ColumnMark::None>>},
    {"Clear All Selections", thenRepaint<clearAllSelections>},
    {"Clear all Row Selections", thenRepaint<clearRowSelections>},
    {"Select Range of Rows", onData<selectRangeOfRows>},
    {"Set Row Test", setRowTest},
    {"Select Area", showCellUnderMouse},

    {"Goto Next Selected", gotoNextSelected},
    {"Goto Row Number", [] { askForRow("Enter row number."); }},
    {"Goto Row", [] { askForRow("Enter Destination Row Number"); }},
    {"Goto Beginning", [] { gotoRow(0); }},
    {"Goto End", gotoEnd},

    {"Insert Spreadsheet Window", repaint},
    {"Search Column", nullptr},
    {"Edit Cell Formula", nullptr},
    {"Calculate Spreadsheet", nullptr},
    {"Load Clipboard from Spreadsheet", nullptr},
    {"Replicate Column", nullptr},
    {"Group By Items in Column", nullptr},
};

} // namespace

// The span refers to the constant table above, which lasts as long as the program, so callers may
// keep it.
std::span<const NamedCommand> namedSheetCommands()
{
    return commands;
}

} // namespace tavrik
