/// Reads the records of a long comma-separated text on several threads at once, each thread a stretch of it from a
/// line end on, and hands the stretches over in order. A stretch that turns out to have started inside a quoted field
/// is read again from where the one before it really ended, so the records are those of reading the text from its
/// start. The threads touch no store: they learn what the sheet needs to know of the rows (the measures of its
/// columns, the cells of its DataFrame) on the way.
#pragma once

#include "data/csv_records.h"
#include "data/sheet_rows.h"
#include "data/sheet_to_python.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// What the threads do with each record besides reading it.
struct RecordWork {
    CsvDialect dialect{};
    /// The rows are numbered: field 0 of a stored row is its number, which the stretch leaves out.
    bool numbered = true;
    /// Refuses a record of more fields than a sheet has columns.
    bool wholeRecords = false;
    bool keepRows = true;
    bool measure = true;
    /// The DataFrame's cells are gathered only when these are given: the names of every field, and the fields taken.
    std::optional<std::vector<std::string>> frameNames{};
    std::vector<std::size_t> frameFields{};
};

/// The records of one stretch of the text.
struct StretchRows {
    /// Each record's fields as a stored row has them, its number left out, one after the other: a data row's
    /// packed as the node store holds them (`appendPacked`), where it can be.
    std::string lists;
    std::vector<std::size_t> ends;
    std::vector<bool> programs;
    std::vector<bool> packed;
    std::size_t records = 0;  ///< Read, the refused one included.
    std::size_t rowCount = 0; ///< The records that are rows, kept or not, and the bytes of their fields.
    std::size_t rowBytes = 0;
    std::size_t bytesRead = 0; ///< Of the stretch: where the next record starts.
    /// The record after the ones read cannot be a sheet row: it is longer than a row holds, or has this many fields.
    bool tooLong = false;
    std::size_t tooManyFields = 0;
    ColumnExtents extents{};
    std::optional<FrameCells> cells{};

    /// Calls `visit(list, isProgram, isPacked)` for each row.
    template <typename Visit>
    void forEachRow(Visit visit) const
    {
        std::size_t start = 0;
        for (std::size_t row = 0; row < ends.size(); ++row) {
            visit(std::string_view(lists).substr(start, ends[row] - start), bool(programs[row]), bool(packed[row]));
            start = ends[row];
        }
    }
};

/// Reads `text`, the records after the first of a longer one, and calls `take` for each stretch in order; a `take`
/// that returns false ends the reading. With `moreFollows`, a record that may go on after the text is left unread.
/// Returns the bytes read, or nothing when `take` ended it.
std::optional<std::size_t> readRecordsInParallel(std::string_view text, bool moreFollows, const RecordWork& work,
                                                 const std::function<bool(StretchRows&)>& take);

} // namespace tavrik
