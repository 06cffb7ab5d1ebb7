/// Reads comma-separated text (RFC 4180, leniently) record by record, in the form that sheet rows have.
#pragma once

#include "elements/data_row.h"

#include <string>
#include <string_view>

namespace tavrik {

struct CsvDialect {
    bool dropQuotes = false;  ///< Every quote character is left out of the row.
    bool programRows = false; ///< "$/" at the start of a field makes a record after the first a line of program.
    /// A longer record is not converted: `fields` is empty and `isTooLong` true.
    std::size_t longestRecord = std::string_view::npos;
};

class CsvRecords {
public:
    /// `recordsBefore` counts the records of the text before this one, when it goes on from another. With
    /// `moreFollows`, the text is the start of a longer one, and only the records that its rest cannot change are read.
    CsvRecords(std::string_view text, CsvDialect dialect, std::size_t recordsBefore = 0, bool moreFollows = false)
        : text_(text), dialect_(dialect), records_(recordsBefore), moreFollows_(moreFollows)
    {
    }

    /// Moves to the next record; empty lines make none. False at the end of the text, and, when more follows, at a
    /// record that the text may not hold in whole: `bytesRead` is then where that record starts.
    bool next();

    /// Reads the records without escaping them, where only the length of their stored rows is wanted: `fields`
    /// then gives a record's fields before their references are made.
    void leaveUnescaped() { unescaped_ = true; }

    /// The record as a stored row (elements/data_row.h). Quoted fields keep their quotes, and a field that would
    /// otherwise be misread gets them. A program record is its line without the mark.
    std::string_view fields() const { return fields_; }
    /// The length of the record as a stored row.
    std::size_t storedSize() const { return storedSize_; }
    bool isProgram() const { return isProgram_; }
    bool isTooLong() const { return isTooLong_; }
    std::size_t bytesRead() const { return position_; }
    /// The records read, those before included.
    std::size_t count() const { return records_; }

private:
    bool takePlainLine();
    void takeField();
    bool takeQuotedField(std::size_t quote, std::size_t& literalUpTo);
    void takeBareField(std::size_t literalUpTo);
    void takeProgramLine(std::size_t mark);
    std::size_t skipBlanks(std::size_t position) const;
    bool endsField(std::size_t position) const;

    std::string_view text_;
    CsvDialect dialect_;
    std::size_t position_ = 0;
    std::size_t records_ = 0;
    std::string_view fields_;
    std::string converted_;
    std::string escaped_;
    std::size_t storedSize_ = 0;
    bool unescaped_ = false;
    bool isProgram_ = false;
    bool isTooLong_ = false;
    bool moreFollows_ = false;
    bool lookedPastEnd_ = false; ///< The record would be read otherwise if the text went on.
};

constexpr std::string_view programMark = "$/";

/// The separator that the first lines of a text use where they hold no comma outside quotes: ';' or a tab, or 0.
char otherSeparatorOf(std::string_view text);

/// `text` between double quotes, its own doubled.
std::string quoteField(std::string_view text);

} // namespace tavrik
