/// The file in which a sheet's cells travel to `pytavrik.sheet_value`. It holds them by column and already converted,
/// so Python parses nothing and every float is exact.
///
/// In the machine's byte order: the row and column counts (64 bits each) and the column names as a text block; then,
/// for each column, a tag byte for each row, a 64-bit value for each row, a text block, and the spellings: their
/// count (64 bits), the row of each (64 bits) and a text block. A text block is its length in bytes (64 bits) and
/// UTF-8 texts, each ended by a zero byte.
///
/// A column that holds a text is one of texts, as pandas reads it: its numbers are then given as they were written.
/// Python writes most numbers as they come (12, 2.5); the spellings are those of the others (007, +3, 1e5, 2.50).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

class ColumnFile {
public:
    ColumnFile(std::vector<std::string> names, std::size_t expectedRows);

    /// Appends a field of a sheet row: a number or a boolean when it looks like one, quoted or not, NaN when empty,
    /// else text.
    void addField(std::size_t column, std::string_view field);
    /// The same for a field whose value, as `cellText` gives it, is at hand.
    void addField(std::size_t column, std::string_view field, std::string_view text);
    /// Appends a text; an empty one is NaN, and one of the words that pandas reads as missing may be.
    void addText(std::size_t column, std::string_view text);

    bool write(const std::string& path) const;

    /// Puts the rows of a file of the same columns after these. They stay where they are until they are written.
    void appendRows(ColumnFile&& other);

private:
    enum class Tag : std::uint8_t {
        Integer,
        Float,
        Text,         ///< The value numbers a text of the column's block.
        WideNumber,   ///< The same, for a number that 64 bits cannot hold.
        NegativeZero, ///< -0 written as a whole number: 0 in a column of them, -0.0 among floats.
        Boolean,      ///< The value numbers the text, True or False in one of its cases; a boolean in a column of them.
        MissingWord,  ///< The value numbers the text, such as NA or NULL: NaN where the pandas at hand says so.
    };

    struct KnownText {
        std::size_t offset = 0;
        std::size_t length = 0;
        std::uint64_t number = 0;
    };

    struct Column {
        std::vector<Tag> tags;
        std::vector<std::uint64_t> values;
        std::string texts;
        std::uint64_t textCount = 0;
        std::vector<KnownText> recent; ///< By hash, so that a repeated text becomes one Python object.
        std::vector<std::uint64_t> spelledRows;
        std::string spellings;

        void add(Tag tag, std::uint64_t value);
        /// False when the text is no number.
        bool addNumber(std::string_view text);
        void addSpelling(std::string_view text);
        std::uint64_t numberOfText(std::string_view text);
    };

    std::vector<std::string> names_;
    std::vector<Column> columns_;
    /// The rows of the files put after these, each file's columns as it gathered them.
    std::vector<std::vector<Column>> laterRows_;
    std::string unquoted_;
};

} // namespace tavrik
