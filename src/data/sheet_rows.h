/// The rows of a dataset tree: slot root > dataset root > header > rows, the names row first.
/// A row's *index* counts from 0 (the names row), its *position* from 1. A `tree` is a slot root.
#pragma once

#include "data/cell_number.h"
#include "elements/data_row.h"
#include "elements/tree.h"
#include "elements/types.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

class DataSlotId; // data/data_slots.h

struct DataSlot;

/// The header of the tree's first dataset, or 0 when the tree is no dataset.
NodeId datasetHeader(NodeId tree);
/// Gives a bare slot root its dataset root and header; returns the header.
NodeId addDatasetHeader(NodeId tree, std::string_view source);
/// Links a data row of stored fields after `last` (0: as the first row); returns it.
NodeId appendSheetRow(NodeId header, NodeId last, std::string_view storedRow);
/// The attribute line of such a row.
std::string dataRowLine(std::string_view storedRow);
/// What that line holds before the fields, and after them.
constexpr std::string_view dataRowLineStart = "rl=\"55\" id=\"";
constexpr std::string_view dataRowLineEnd = "\"";
/// The same into memory that a loop reuses, of a row whose stored fields are the parts one after the other.
void setDataRowLine(std::string& line, std::initializer_list<std::string_view> storedRow);
/// Links a data row of such a line after `last` (0: as the first row); returns it.
NodeId appendSheetRowLine(NodeId header, NodeId last, std::string_view line);

/// The rows of the tree's first dataset, from an index that is kept between calls. Valid until rows come or go.
std::span<const NodeId> sheetRows(NodeId tree);
/// Drops the kept index. Needed only after linking or unlinking a middle row outside the undo journal.
void forgetSheetRows(NodeId tree);

bool isProgramRow(NodeId row);

/// While a command goes through the rows of a large sheet, says now and then how far it has come, as "Cutting the
/// column: 8192 of 1000000 rows", each time a chance for the window to paint; the notice goes with it.
class RowsNotice {
public:
    RowsNotice(std::string_view doing, std::size_t rows) : doing_(doing), rows_(rows) {}
    ~RowsNotice();
    RowsNotice(const RowsNotice&) = delete;
    RowsNotice& operator=(const RowsNotice&) = delete;

    /// Before each row.
    void step()
    {
        if (++done_ % rowsBetweenNotices == 0)
            show();
    }

private:
    static constexpr std::size_t rowsBetweenNotices = 8192;
    void show();

    std::string_view doing_;
    std::size_t rows_;
    std::size_t done_ = 0;
};

/// Reads the fields of one row after another into memory that it reuses.
class RowReader {
public:
    /// The row's stored fields, blanks and all; for a program row without values, its program's.
    /// Valid until the next call.
    std::span<const std::string_view> fields(NodeId row);
    /// The same for the list of a row that is not yet in the store: its id, or a program row's cp.
    std::span<const std::string_view> fields(std::string_view list, RowQuotes quotes);

private:
    std::string line_;
    std::vector<std::string_view> fields_;
};

/// The value of a stored field. The result points into `field` or, when it had to be decoded, into `storage`.
std::string_view cellText(std::string_view field, std::string& storage);

/// The values of a row's stored fields, each decoded once, into memory that it reuses.
class CellTextReader {
public:
    /// `cellText` of each field. Valid until the next call.
    std::span<const std::string_view> texts(std::span<const std::string_view> fields);

private:
    std::string decoded_;
    std::vector<std::size_t> ends_; ///< In `decoded_`, of each field that was decoded.
    std::vector<std::string_view> texts_;
};

enum class MissingRows { Create, Leave };
/// The row at a position, or 0. `Create` appends empty rows up to it.
NodeId getSheetRowN(NodeId tree, MissingRows missing, int position);

// Selection of the current sheet's rows, by index. An index past the last row changes nothing.
bool isSheetRowSelected(int index);
void selectSheetRow(int index);
void deselectSheetRow(int index);
void clearSheetRowSelection();
/// Sets or clears `SheetFlag::RowsSelected` by what the rows say, and returns whether any is selected.
bool surveySheetRowSelection();
/// Selects exactly the data rows numbered in a printed Python list. Tree 0 is the current sheet.
void selectSheetRows(NodeId tree, std::string_view list);

/// Removes every row whose fields are all empty, and returns how many went. Tree 0 is the current sheet.
int findFreeRow(NodeId tree);

/// Measures the columns of a slot and stores their widths and the counts. Returns the number of fields.
int sizeSheetColumns(DataSlotId slot);

/// The largest measures among a column's cells, in characters.
struct ColumnExtent {
    int length = 0;
    int point = 0;
    int fraction = 0;

    void include(const NumberFormat& cell, bool isNumberColumn);
    int width() const;
};

/// What `sizeSheetColumns` finds, taken a data row at a time, so that rows can be measured as they are made.
/// Program rows are left out. Call `reloadColumnDigits` first.
class ColumnExtents {
public:
    /// Starts with the number of fields of the names row.
    explicit ColumnExtents(std::size_t fields = 0) : extents_(fields) {}
    /// Starts with the fields of the names row, each column as wide as its name needs.
    explicit ColumnExtents(std::span<const std::string_view> names);

    /// Measures the fields from `first` up to `end`.
    void include(std::span<const std::string_view> fields, std::size_t first = 0, std::size_t end = SIZE_MAX);
    /// The same for fields whose values `CellTextReader` gave.
    void includeTexts(std::span<const std::string_view> texts, std::size_t first = 0);
    /// Takes the measures of rows, or fields, that another object saw.
    void merge(const ColumnExtents& other);
    /// Stores the widths and the counts, the names row included in `rowCount`. Returns the number of fields.
    int apply(DataSlot& slot, int rowCount);

private:
    std::vector<ColumnExtent> extents_;
    std::string storage_;
};

/// One name a field (field 0 included), as pandas reads the names row: every blank, quote and bracket of it kept.
/// A later field left without a name is called "Unnamed: n", n counting from field 1, as pandas reads a saved sheet;
/// a header that already holds such a name keeps it.
std::vector<std::string> sheetColumnNames(NodeId tree);
/// The field of the current sheet that has this name, as the DataFrame has it or without blanks, quotes, "#" and
/// bracketed parts on either side ("weight" finds "weight (kg)"), or -1.
int findSheetColumn(std::string_view name);

struct CellTexts {
    std::string id;
    std::string code;
};
/// The texts of a cell of the current sheet; `column` is a hit column (field + 1). Missing rows are created.
std::optional<CellTexts> getElementTexts(int position, int column);
/// Writes a cell of the current sheet; an empty `code` leaves the row's program alone.
void setElementTexts(std::string_view id, std::string_view code, int position, int column);

/// Writes values into a row of the current sheet from field 1 on, each one whole, as CSV reads it; field 0 keeps the
/// row's label, or takes the row's number where the sheet numbers its rows. Missing rows are created.
void setSheetRowValues(int position, std::span<const std::string> values);
/// The position of the row that names the sheet's columns: its first row that holds no programs; 0 when it has none.
int namesRowPosition(NodeId tree);

/// The cells of the document dataset: nodes of type Formula whose image value holds their row and hit column.
std::vector<NodeId> documentCells();
/// The labels that the document dataset gives the columns, as a stored row.
std::string cellLabels();
/// Runs the programs of the document dataset's cells and stores what each prints as its value.
void runCellPrograms();

} // namespace tavrik
