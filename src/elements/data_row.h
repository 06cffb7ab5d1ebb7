#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

// The id of a data row is a list of fields separated by commas, held escaped. A field is quoted when it starts with
// a double or single quote (the character or its reference) whose partner ends the field; inside, commas are text and
// the quote is written twice. Any other quote is plain text. "Stored" fields still have their quotes and references.

/// The cells of a program row's cp list are protected by backquotes alone.
enum class RowQuotes { Data, Program };

/// Hands out the stored fields of a row one by one, without allocating. The empty row has one empty field.
class FieldScanner {
public:
    explicit FieldScanner(std::string_view row, RowQuotes quotes = RowQuotes::Data) : row_(row), quotes_(quotes) {}
    std::optional<std::string_view> next();

private:
    std::string_view row_;
    RowQuotes quotes_;
    size_t position_ = 0;
};

/// The stored fields, as views into `row`.
std::vector<std::string_view> splitRow(std::string_view row, RowQuotes quotes = RowQuotes::Data);
/// Stored fields as a user types them: as splitRow gives them, except that one which opens a double quote without
/// closing it before a comma, as "a, b"c, is read as CSV reads it, to the next comma outside quotes, and comes back
/// stored as one field (here "a, bc").
std::vector<std::string> splitTypedRow(std::string_view row);
/// Stored field `index`, counted from 0; empty when the row is shorter.
std::string_view rowField(std::string_view row, size_t index, RowQuotes quotes = RowQuotes::Data);
/// Puts commas between stored fields.
std::string joinRow(std::span<const std::string_view> fields);
std::string joinRow(std::span<const std::string> fields);
/// The row with field `index` replaced by a stored field; a short row is padded with empty fields.
std::string withRowField(std::string_view row, size_t index, std::string_view field,
                         RowQuotes quotes = RowQuotes::Data);

/// Whether a stored field is in quotes, which makes it a text even if it looks like a number.
bool isQuotedField(std::string_view field);
/// The value of a stored field: quotes removed and references decoded.
std::string fieldValue(std::string_view field);
/// The same, appended to what `value` holds.
void appendFieldValue(std::string& value, std::string_view field);
/// The stored field for a value: escaped, and in double quotes when it holds a comma or a quote.
std::string storedField(std::string_view value);
/// Appends storedField(value) to a row that is being built; the caller adds the commas.
void appendStoredField(std::string& row, std::string_view value);

/// The values of all fields of a row, and the row for such values.
std::vector<std::string> rowValues(std::string_view row);
std::string storedRow(std::span<const std::string> values);

} // namespace tavrik
