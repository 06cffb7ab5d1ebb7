/// Sheets become Python values. The cells travel in a private file, never as source text.
#pragma once

#include "data/column_file.h"
#include "data/sheet_rows.h"
#include "elements/types.h"

#include <span>

#include <string>
#include <string_view>

namespace tavrik {

class DataSlotId; // data/data_slots.h

struct DataSlot;

enum class PyTableKind { DataFrame, Array, List, Matrix, Series };

/// Builds the variable `sheetIdentifier(name)` from the current sheet's marked columns (all when none is marked) and
/// selected rows (all when none is selected) of `tree`. On failure the variable keeps its old value, unless Python
/// runs out of memory while it builds the new one.
bool buildPyTable(NodeId tree, PyTableKind kind, std::string_view name);
/// Builds the Series `sheetIdentifier(name)` from two fields of the current sheet's selected rows (all when none is
/// selected): one gives the index, the other the values.
bool genSeries(std::string_view name, std::size_t indexField, std::size_t valueField);
/// False for the series and table sheets, which stand for no DataFrame of their own.
bool sheetHasFrame(const DataSlot& sheet);
/// Rebuilds the DataFrame named after the current sheet from the whole sheet, whatever is marked or selected.
bool refreshSheetFrame();
/// The same for the sheet in this slot.
bool refreshSheetFrame(DataSlotId slot);

/// The cells of a DataFrame, gathered a row at a time. It touches no store, so other threads can fill it.
class FrameCells {
public:
    /// `names` are those of every field; `fields` the fields to take. The first of them shows a program row's mark,
    /// unless they follow others.
    FrameCells(std::vector<std::string> names, std::vector<std::size_t> fields, std::size_t expectedRows = 0,
               bool followsOthers = false);

    /// A row's stored fields, as `RowReader` gives them.
    void add(std::span<const std::string_view> row, bool isProgram);
    /// The same with the fields' values, as `CellTextReader` gives them.
    void add(std::span<const std::string_view> row, std::span<const std::string_view> texts, bool isProgram);
    /// Takes the rows that another object of the same fields gathered after these.
    void appendRows(FrameCells&& other);

    const ColumnFile& file() const { return file_; }
    std::size_t rowCount() const { return rows_; }
    std::size_t columnCount() const { return fields_.size(); }
    std::size_t namedFieldCount() const { return names_; }
    /// Rows with values in fields that have no name, which the frame leaves out.
    std::size_t longRowCount() const { return longRows_; }
    /// The separator that the first lines of the text seem to use in the place of commas, or 0.
    char otherSeparator() const { return otherSeparator_; }
    void setOtherSeparator(char separator) { otherSeparator_ = separator; }
    /// The separator that a names row of Excel's, "sep=;", names alone, or 0.
    char namedSeparator() const { return namedSeparator_; }

private:
    std::size_t names_;
    std::vector<std::size_t> fields_;
    bool marksPrograms_;
    char namedSeparator_; ///< before the file, which takes the names
    ColumnFile file_;
    CellTextReader texts_;
    std::size_t rows_ = 0;
    std::size_t longRows_ = 0;
    char otherSeparator_ = 0;
};

/// The fields of a whole sheet that its DataFrame takes, out of the names row's `count`.
std::vector<std::size_t> frameFields(std::size_t count);
/// Lets go of the DataFrame named after a sheet, so that the one that replaces it need not fit in memory beside it.
void forgetSheetFrame(std::string_view sheetName);
/// `refreshSheetFrame` from the cells of every row of the current sheet, gathered while its rows were made.
bool refreshSheetFrame(FrameCells&& cells);
/// Writes the current sheet's marked columns and selected rows as a CSV file, and says so when that is not all of it;
/// with `whole`, all of the sheet, whatever is marked or selected. The blocks that the calculator shows below the
/// sheet's rows follow them whole.
bool exportSheetCsv(const std::string& path, bool whole = false);
/// Whether field 0 holds labels of the rows' own, as a frame's index does, rather than the numbers 0, 1, 2, ...
/// without a name that every sheet gives its rows.
bool sheetHasRowLabels(NodeId tree);
/// Whether a sheet shows any row: of its own, or of a block that the calculator put below them.
bool sheetShowsRows(NodeId root);

} // namespace tavrik
