#include "elements/data_row.h"

#include "elements/xml_text.h"
#include "platform/text.h"

#include <algorithm>

namespace tavrik {

namespace {

constexpr auto npos = std::string_view::npos;
constexpr std::string_view doubleQuote = "&quot;";

/// A quote character and the reference that may stand for it.
struct Quote {
    char character;
    std::string_view reference;

    /// The length of this quote at `position`, 0 when there is none.
    size_t lengthAt(std::string_view text, size_t position) const
    {
        if (position >= text.size())
            return 0;
        if (text[position] == character)
            return 1;
        if (text[position] != '&' || text.size() - position < reference.size())
            return 0;
        // Compared here, rather than by a call for each quote of a field.
        for (size_t at = 1; at < reference.size(); ++at)
            if (text[position + at] != reference[at])
                return 0;
        return reference.size();
    }
};

constexpr Quote dataQuotes[] = {{'"', doubleQuote}, {'\'', "&apos;"}};
constexpr Quote programQuotes[] = {{'`', "&#x60;"}};

/// The parts of a quoted field, as positions in the text that it starts.
struct QuotedField {
    char quote;
    size_t valueBegin;
    size_t valueEnd;
    size_t end; ///< of the comma behind it, or of the text
};

size_t skipSpaces(std::string_view text, size_t position)
{
    while (position < text.size() && text[position] == ' ')
        ++position;
    return position;
}

std::optional<QuotedField> closeField(std::string_view text, const Quote& quote, size_t valueBegin)
{
    for (size_t position = valueBegin; position < text.size(); ++position) {
        while (position < text.size() && text[position] != quote.character && text[position] != '&')
            ++position;
        const size_t length = quote.lengthAt(text, position);
        if (length == 0)
            continue;
        if (const size_t twin = quote.lengthAt(text, position + length)) {
            position += length + twin - 1;
            continue;
        }
        const size_t end = skipSpaces(text, position + length);
        if (end < text.size() && text[end] != ',')
            break;
        return QuotedField{quote.character, valueBegin, position, end};
    }
    return std::nullopt;
}

/// Most fields are numbers or words, which this tells at a glance.
bool mayOpenQuote(char c)
{
    return c == '&' || c == '"' || c == '\'' || c == '`' || c == ' ';
}

std::optional<QuotedField> quotedField(std::string_view text, RowQuotes quotes)
{
    if (text.empty() || !mayOpenQuote(text.front()))
        return std::nullopt;
    const size_t start = skipSpaces(text, 0);
    for (const Quote& quote : quotes == RowQuotes::Data ? std::span<const Quote>(dataQuotes) : programQuotes)
        if (const size_t length = quote.lengthAt(text, start))
            return closeField(text, quote, start + length);
    return std::nullopt;
}

bool needsCare(char c)
{
    return c == ',' || c == '"' || c == '\'' || c == '&' || c == '<' || c == '>' || static_cast<unsigned char>(c) < ' ';
}

} // namespace

std::optional<std::string_view> FieldScanner::next()
{
    if (position_ > row_.size())
        return std::nullopt;
    const std::string_view rest = row_.substr(position_);
    const auto quoted = quotedField(rest, quotes_);
    const std::string_view field = rest.substr(0, quoted ? quoted->end : rest.find(','));
    position_ += field.size() + 1;
    return field;
}

std::vector<std::string_view> splitRow(std::string_view row, RowQuotes quotes)
{
    std::vector<std::string_view> fields;
    fields.reserve(static_cast<size_t>(std::ranges::count(row, ',')) + 1);
    for (FieldScanner scanner(row, quotes); const auto field = scanner.next();)
        fields.push_back(*field);
    return fields;
}

namespace {

/// A field that opens a double quote, read as CSV reads it: a doubled quote inside stands for one, and text after the
/// closing quote belongs to the field up to the next comma outside quotes. Returns the field's value, still escaped,
/// and moves `at` onto that comma or the end.
std::string readLooseQuotedField(std::string_view text, size_t& at)
{
    const Quote& quote = dataQuotes[0];
    std::string value;
    bool inside = false;
    while (at < text.size() && (inside || text[at] != ',')) {
        if (const size_t length = quote.lengthAt(text, at)) {
            const size_t twin = inside ? quote.lengthAt(text, at + length) : 0;
            if (twin != 0)
                value += doubleQuote;
            else
                inside = !inside;
            at += length + twin;
        } else {
            value += text[at++];
        }
    }
    return value;
}

} // namespace

std::vector<std::string> splitTypedRow(std::string_view row)
{
    std::vector<std::string> fields;
    for (size_t position = 0; position <= row.size();) {
        const std::string_view rest = row.substr(position);
        size_t at = skipSpaces(rest, 0);
        if (dataQuotes[0].lengthAt(rest, at) == 0 || quotedField(rest, RowQuotes::Data)) {
            const std::string_view field = FieldScanner(rest).next().value_or(std::string_view{});
            fields.emplace_back(field);
            position += field.size() + 1;
        } else {
            fields.push_back(storedField(xmlUnescape(readLooseQuotedField(rest, at))));
            position += at + 1;
        }
    }
    return fields;
}

std::string_view rowField(std::string_view row, size_t index, RowQuotes quotes)
{
    for (FieldScanner scanner(row, quotes); const auto field = scanner.next();)
        if (index-- == 0)
            return *field;
    return {};
}

std::string joinRow(std::span<const std::string_view> fields)
{
    return join(fields, ",");
}

std::string joinRow(std::span<const std::string> fields)
{
    return join(fields, ",");
}

std::string withRowField(std::string_view row, size_t index, std::string_view field, RowQuotes quotes)
{
    std::vector<std::string_view> fields = splitRow(row, quotes);
    fields.resize(std::max(fields.size(), index + 1));
    fields[index] = field;
    return joinRow(fields);
}

bool isQuotedField(std::string_view field)
{
    const auto quoted = quotedField(field, RowQuotes::Data);
    return quoted && quoted->end == field.size();
}

namespace {

/// The character of one of the references that rows hold most, at the start of `text`; 0 for any other.
char commonReference(std::string_view text)
{
    struct Common {
        std::string_view reference;
        char character;
    };
    constexpr Common common[] = {{doubleQuote, '"'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    // Compared here, rather than by a call for each of them: quoted fields hold many.
    const auto startsWith = [text](std::string_view reference) {
        if (text.size() < reference.size())
            return false;
        for (size_t at = 0; at < reference.size(); ++at)
            if (text[at] != reference[at])
                return false;
        return true;
    };
    for (const Common& candidate : common)
        if (startsWith(candidate.reference))
            return candidate.character;
    return 0;
}

/// Appends the value of a quoted field in one pass, its doubled quote once; false, with nothing appended, when it
/// holds a rarer reference.
bool appendQuotedValue(std::string& out, std::string_view value, char quote)
{
    const size_t start = out.size();
    out.reserve(start + value.size());
    bool afterQuote = false; // a quote that a second one may double
    while (!value.empty()) {
        size_t plain = 0;
        while (plain < value.size() && value[plain] != '&' && value[plain] != '"' && value[plain] != '\'')
            ++plain;
        if (plain) {
            out.append(value.substr(0, plain));
            value.remove_prefix(plain);
            afterQuote = false;
            continue;
        }
        char c = value.front();
        size_t length = 1;
        if (c == '&') {
            c = commonReference(value);
            if (!c) {
                out.resize(start);
                return false;
            }
            length = value.find(';') + 1;
        }
        value.remove_prefix(length);
        if (c == quote && afterQuote) {
            afterQuote = false;
            continue;
        }
        afterQuote = c == quote;
        out += c;
    }
    return true;
}

} // namespace

std::string fieldValue(std::string_view field)
{
    std::string value;
    appendFieldValue(value, field);
    return value;
}

void appendFieldValue(std::string& value, std::string_view field)
{
    const auto quoted = quotedField(field, RowQuotes::Data);
    if (!quoted || quoted->end != field.size()) {
        if (field.find('&') == npos)
            value += field;
        else
            value += xmlUnescape(field, NumericRefs::Decode, CrLf::Kept);
        return;
    }
    const std::string_view stored = field.substr(quoted->valueBegin, quoted->valueEnd - quoted->valueBegin);
    if (appendQuotedValue(value, stored, quoted->quote))
        return;
    const std::string unescaped = xmlUnescape(stored, NumericRefs::Decode, CrLf::Kept);
    value += replaceAll(unescaped, std::string(2, quoted->quote), std::string(1, quoted->quote));
}

std::string storedField(std::string_view value)
{
    std::string field;
    appendStoredField(field, value);
    return field;
}

void appendStoredField(std::string& row, std::string_view value)
{
    if (std::ranges::none_of(value, needsCare)) {
        row += value;
    } else if (value.find_first_of(",\"'") == npos) {
        appendEscapedText(row, value);
    } else {
        row += doubleQuote;
        appendEscapedText(row, replaceAll(value, "\"", "\"\""));
        row += doubleQuote;
    }
}

std::vector<std::string> rowValues(std::string_view row)
{
    std::vector<std::string> values;
    for (FieldScanner scanner(row); const auto field = scanner.next();)
        values.push_back(fieldValue(*field));
    return values;
}

std::string storedRow(std::span<const std::string> values)
{
    std::string row;
    for (const std::string& value : values) {
        if (&value != values.data())
            row += ',';
        appendStoredField(row, value);
    }
    return row;
}

} // namespace tavrik
