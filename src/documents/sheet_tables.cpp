/*
 * Builds tables of text values and inserts them as RTF into a rich-text document. The values come
 * from a sheet's rows, from the cells of the document dataset or from a Python value fetched as
 * CSV. The sheet paths pass through insertSheetTable(), which picks columns and takes widths from
 * the sheet, while the Python path measures its own values. Both end in insertTable(), which
 * checks the size, formats the values and makes one insertion.
 */
#include "documents/sheet_tables.h"

#include "data/cell_number.h"
#include "data/csv_records.h"
#include "data/data_slots.h"
#include "data/python_file.h"
#include "data/python_to_sheet.h"
#include "data/sheet_rows.h"
#include "documents/document.h"
#include "documents/rtf_text.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "elements/messages.h"
#include "elements/scan.h"
#include "platform/text.h"
#include "shell/shell.h"

#include <fmt/format.h>

#include <algorithm>

namespace tavrik {
namespace {

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

constexpr std::size_t rowsBetweenNotices = 1000;
/// A rich-text document takes about a second for every ten thousand cells of a table, and holds the window while it
/// does; a larger table is refused, not cut.
constexpr std::size_t mostTableCells = 50'000;
constexpr std::string_view partOfSheet = "select rows or mark columns of the sheet to put in a part of it";
constexpr std::string_view lineAfterTable = R"({\rtf1\ansi\deff0\line })";

/// Alignment and weight of the cells, by their place.
struct TableStyle {
    std::string_view firstRow;
    std::string_view firstColumn;
    std::string_view body = R"(\qr\b0)";
};

constexpr TableStyle boldStyle{R"(\qc\b)", R"(\qc\b)"};
constexpr TableStyle plainStyle{R"(\qc\b0)", R"(\qc\b0)"};
constexpr TableStyle valueStyle{R"(\qr\b)", R"(\ql\b)"};

std::string shownText(std::string_view value)
{
    return std::string(numberFormatInfo(value).shown);
}

/// Inserts rows of values; `widths` has each column's width in twips. False when the table is too large for a
/// document, which `howToTakePart` then tells.
bool insertTable(Document& document, const Table& table, const std::vector<int>& widths, const TableStyle& style,
                 std::string_view howToTakePart)
{
    // Nothing to insert is no refusal, so callers go on as after a table.
    if (table.empty() || widths.empty())
        return true;
    // The limit counts the columns that would be written, not the values present: 12,500 rows of 4
    // columns still pass, 12,501 do not.
    if (table.size() * widths.size() > mostTableCells) {
        printOutf("!A table of %d rows and %d columns is more than a document takes at once (%d cells): %s.\n",
                  table.size(), widths.size(), mostTableCells, howToTakePart);
        return false;
    }
    std::string rowStart = R"(\trowd )";
    int right = 0;
    // `\cellx` takes the right edge and not the width, so widths of 1000 and 1500 give
    // `\cellx1000` and `\cellx2500`. The same row start serves every row.
    for (const int width : widths)
        rowStart += fmt::format(R"(\cellx{}\trgaph100)", right += width);

    std::string rtf = R"({\rtf1\ansi\deff0{\fonttbl{\f0 Verdana;}{\f1 Symbol;}}\fs16)"
                      R"(\paperw11909\paperh16834\margl1440\margr1440\margt1440\margb1440)";
    for (std::size_t row = 0; row < table.size(); ++row) {
        rtf += rowStart;
        for (std::size_t column = 0; column < widths.size(); ++column) {
            const std::string_view look = row == 0 ? style.firstRow : column == 0 ? style.firstColumn : style.body;
            // Rows may be shorter than the header promises; the missing values become empty cells,
            // so that each `\cellx` has its `\cell`.
            const std::string text = column < table[row].size() ? shownText(table[row][column]) : "";
            rtf += fmt::format(R"( \pard\intbl\sb50\sa50{} {}\cell)", look, escapeRtf(text));
        }
        rtf += R"(\row)";
        if ((row + 1) % rowsBetweenNotices == 0)
            shell().showNotice(fmt::format("Formatting... {}", row + 1));
    }
    document.insertRtf(rtf + "}");
    shell().showNotice({});
    return true;
}

/// Inserts rows whose values are numbered by field, with the widths of a sheet.
bool insertSheetTable(Document& document, Table table, const DataSlot& sheet, bool markedOnly, const TableStyle& style)
{
    constexpr int twipsPerCharacter = 115, cellMargin = 100;
    std::size_t fieldCount = 0;
    // The longest row sets the number of fields, capped at the sheet's limit because the fields
    // index the sheet's marks and widths below.
    for (const Row& row : table)
        fieldCount = std::min<std::size_t>(std::max(fieldCount, row.size()), maxSheetColumns);

    std::vector<std::size_t> fields;
    std::vector<int> widths;
    for (std::size_t field = 0; field < fieldCount; ++field) {
        // Field 0 stays even when it is not marked. With marks on fields 2 and 5 the table gets
        // the fields 0, 2 and 5.
        if (field == 0 || !markedOnly || sheet.columnMark[field] != ColumnMark::None) {
            fields.push_back(field);
            // A column of 8 characters becomes 8 * 115 + 100 = 1020 twips wide.
            widths.push_back(sheet.columnWidth[field] * twipsPerCharacter + cellMargin);
        }
    }
    for (Row& row : table) {
        // The resize comes before the moves, so that every chosen field exists in short rows too.
        row.resize(fieldCount);
        Row chosen;
        for (const std::size_t field : fields)
            chosen.push_back(std::move(row[field]));
        row = std::move(chosen);
    }
    reloadColumnDigits();
    return insertTable(document, table, widths, style, partOfSheet);
}

/// The names row and the selected rows of a sheet; all rows when none is selected.
Table tableOfSheet(DataSlotId slot, ProgramRows programRows)
{
    const DataSlot& sheet = dataSlots()[slot];
    const bool selectedOnly = dataSlots()[slot].sheetFlags.has(SheetFlag::RowsSelected);
    // The place of the label row in the count of `index` below: with a first row of 0 and an
    // anchor row of 2 it is 3.
    const int labelsIndex = sheet.firstRow + dataSlots().docDataset().anchorRow + 1;
    RowReader reader;
    Table table;
    int index = -1;
    for (const NodeId row : sheetRows(sheet.root)) {
        // The count goes up before a row can be skipped, so `index` remains the place in the
        // sheet. Row 0, the names, is kept whatever is selected.
        if (++index > 0 && selectedOnly && !isRowSelected(row))
            continue;
        const ElemType type = typeOf(row);
        if (programRows == ProgramRows::Skip && (type == ElemType::ProgramRow || type == ElemType::ListRow))
            continue;
        // The row at this place shows the cell labels instead of its own values.
        if (programRows == ProgramRows::Show && index == labelsIndex) {
            table.push_back(rowValues(cellLabels()));
            continue;
        }
        Row& values = table.emplace_back();
        for (const std::string_view field : reader.fields(row))
            values.push_back(fieldValue(field));
    }
    return table;
}

Table tableOfDocumentCells()
{
    Table table;
    for (const NodeId cell : documentCells()) {
        const RlValues rl = rlOf(cell);
        // One number packs the place of a cell: the row above `itemBits`, the column in the bits
        // below, both counted from 1. Zero in either part, or a negative number, means the cell
        // has no place in the table.
        const std::size_t position = rl.image >> itemBits;
        const std::size_t column = rl.image & itemMask;
        if (subtypeOf(rl.type) || rl.image < 0 || !position || !column)
            continue;
        // Cells may come in any order, so the table only grows. A cell at row 3, column 2 goes to
        // `table[2][1]`, and rows without cells stay empty until they are padded later.
        table.resize(std::max(table.size(), position));
        Row& row = table[position - 1];
        row.resize(std::max(row.size(), column));
        row[column - 1] = titleOf(cell);
    }
    return table;
}

void insertForCurrentSheet(Document& document, Table table, const TableStyle& style)
{
    if (table.empty()) {
        printOutf("?The sheet \"%s\" is empty: there is no table to put in.\n", curSheetSlot().name);
        return;
    }
    // A refused table adds no line after itself. Widths and marks come from the current sheet even
    // when the values are the document's cells.
    if (insertSheetTable(document, std::move(table), curSheetSlot(), curSheetSlot().anyColumnMarked(), style))
        document.insertRtf(lineAfterTable);
}

} // namespace

// Column marks are ignored here, and no line follows the table.
void treeToRtfTable(Document& document)
{
    insertSheetTable(document, tableOfSheet(dataSlots().rtfTable, ProgramRows::Skip), dataSlots()[dataSlots().rtfTable],
                     false, boldStyle);
}

void sheetToRtfTable2(Document& document, ProgramRows programRows)
{
    insertForCurrentSheet(document, tableOfSheet(curSheet(), programRows), boldStyle);
}

void sheetToRtfTable(Document& document, ProgramRows programRows)
{
    // The sheet is read only if the document dataset gave no cells.
    Table cells = tableOfDocumentCells();
    insertForCurrentSheet(document, cells.empty() ? tableOfSheet(curSheet(), programRows) : std::move(cells),
                          plainStyle);
}

void showPyValueTable(Document& document, std::string_view name)
{
    constexpr int spareCharacters = 5, twipsPerCharacter = 100;
    const std::string variable(trim(name));
    const PyValueKind kind = pyValueKind(variable);
    // The kind is checked before the fetch, so a name of another kind never gets that far.
    if (kind == PyValueKind::Other || kind == PyValueKind::Tuple) {
        printOutf("!\"%s\" names no DataFrame, Series, array or list.\n", name);
        return;
    }
    const auto csv = fetchPythonCsv("write_table", variable);
    if (!csv)
        return;

    reloadColumnDigits();
    Table table;
    std::vector<int> widths;
    for (CsvRecords records(*csv, {}); records.next();) {
        const Row& row = table.emplace_back(rowValues(records.fields()));
        // Records may differ in length; the longest so far sets the number of columns.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t column = 0; column < row.size(); ++column) {
            // The width follows the value as it will be shown: 7 characters give (7 + 5) * 100 =
            // 1200 twips, and the widest value of a column wins.
            const int width = (numberFormatInfo(row[column]).length + spareCharacters) * twipsPerCharacter;
            widths[column] = std::max(widths[column], width);
        }
    }
    // For a variable `df` the hint for a table that is too large names `df[:1000]`.
    const std::string part = fmt::format("put in a part of it, such as {}[:1000]", variable);
    if (insertTable(document, table, widths, valueStyle, part))
        document.insertLineBreak();
}

} // namespace tavrik
