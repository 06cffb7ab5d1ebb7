#include "data/csv_records.h"

#include "elements/xml_text.h"
#include "platform/text.h"

#include <algorithm>
#include <array>

namespace tavrik {
namespace {

constexpr std::string_view lineEnds = "\r\n";

constexpr bool isSpaceInLine(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

/// The bytes that may end a line, change how it is read or need escaping.
constexpr auto needsALook = [] {
    std::array<bool, 256> table{};
    std::fill_n(table.begin(), ' ', true);
    for (const unsigned char c : std::string_view("\"'$&<>"))
        table[c] = true;
    return table;
}();

} // namespace

bool CsvRecords::next()
{
    while (position_ < text_.size() && isLineEnd(text_[position_]))
        ++position_;
    if (position_ == text_.size())
        return false;

    isProgram_ = false;
    lookedPastEnd_ = false;
    const std::size_t start = position_;
    if (!takePlainLine()) {
        converted_.clear();
        takeField();
        while (position_ < text_.size() && text_[position_] == ',') {
            converted_ += text_[position_++];
            takeField();
        }
        isTooLong_ = position_ - start > dialect_.longestRecord;
        if (isTooLong_)
            converted_.clear();
        if (dialect_.dropQuotes)
            std::erase_if(converted_, [](char c) { return c == '"' || c == '\''; });
        if (unescaped_) {
            fields_ = converted_;
            storedSize_ = escapedSize(converted_);
        } else {
            escaped_.clear();
            appendEscapedText(escaped_, converted_);
            fields_ = escaped_;
            storedSize_ = fields_.size();
        }
    } else {
        isTooLong_ = fields_.size() > dialect_.longestRecord;
        if (isTooLong_)
            fields_ = {};
        storedSize_ = fields_.size();
    }
    // A record that runs to the end of the text, or looked for a closing quote there, may go on after it.
    if (moreFollows_ && (position_ == text_.size() || lookedPastEnd_)) {
        position_ = start;
        return false;
    }
    ++records_;
    return true;
}

/// Most lines are sheet rows as they stand.
bool CsvRecords::takePlainLine()
{
    std::size_t end = position_;
    for (; end < text_.size(); ++end) {
        const char c = text_[end];
        if (!needsALook[static_cast<unsigned char>(c)])
            continue;
        if (isLineEnd(c))
            break;
        return false;
    }
    fields_ = text_.substr(position_, end - position_);
    position_ = end;
    return true;
}

void CsvRecords::takeField()
{
    const std::size_t first = skipBlanks(position_);
    const std::string_view rest = text_.substr(first);
    std::size_t literalUpTo = position_;
    if (dialect_.programRows && records_ > 0 && rest.starts_with(programMark))
        takeProgramLine(first);
    else if (!rest.starts_with('"') || !takeQuotedField(first, literalUpTo))
        takeBareField(literalUpTo);
}

/// A quote that is never closed, or is closed in the middle of a field, is an ordinary character. Commas between
/// such a pair on one line still belong to the field: `literalUpTo` says how far.
bool CsvRecords::takeQuotedField(std::size_t quote, std::size_t& literalUpTo)
{
    std::size_t close = text_.find('"', quote + 1);
    while (close != std::string_view::npos && text_.substr(close + 1).starts_with('"'))
        close = text_.find('"', close + 2);
    lookedPastEnd_ = lookedPastEnd_ || close == std::string_view::npos || close + 1 == text_.size();
    if (close == std::string_view::npos)
        return false;

    const std::string_view quoted = text_.substr(quote, close + 1 - quote);
    const std::size_t after = skipBlanks(close + 1);
    if (!endsField(after)) {
        const bool opensNextField = text_[close - 1] == ',';
        if (!opensNextField && quoted.find_first_of(lineEnds) == std::string_view::npos)
            literalUpTo = close;
        return false;
    }
    // Blanks after the closing quote belong to the text, as pandas reads it.
    converted_ += quoted.substr(0, quoted.size() - 1);
    converted_ += text_.substr(close + 1, after - close - 1);
    converted_ += '"';
    position_ = after;
    return true;
}

void CsvRecords::takeBareField(std::size_t literalUpTo)
{
    const std::size_t start = position_;
    bool hasApostrophe = false;
    for (; position_ < literalUpTo || !endsField(position_); ++position_)
        hasApostrophe = hasApostrophe || text_[position_] == '\'';
    if (position_ - start > dialect_.longestRecord)
        return; // the record is too long to be read

    // Most fields go as they stand, without a copy of their own. Every blank is kept; one that a quote follows is
    // quoted with it, lest the row read it as the start of a quoted field.
    const std::size_t fieldStart = converted_.size();
    converted_ += text_.substr(start, position_ - start);
    const std::string_view field = std::string_view(converted_).substr(fieldStart);
    const std::size_t firstShown = field.find_first_not_of(" \t\v");
    if (hasApostrophe || (firstShown != std::string_view::npos && field[firstShown] == '"'))
        converted_.replace(fieldStart, std::string::npos, quoteField(field));
}

void CsvRecords::takeProgramLine(std::size_t mark)
{
    const std::size_t start = mark + programMark.size();
    position_ = std::min(text_.find_first_of(lineEnds, start), text_.size());
    converted_ += text_.substr(start, position_ - start);
    isProgram_ = true;
}

std::size_t CsvRecords::skipBlanks(std::size_t position) const
{
    while (position < text_.size() && isSpaceInLine(text_[position]))
        ++position;
    return position;
}

bool CsvRecords::endsField(std::size_t position) const
{
    return position >= text_.size() || text_[position] == ',' || isLineEnd(text_[position]);
}

// The names row tells: the lines below may hold a comma in a number, as "3,25" where ";" separates the fields.
char otherSeparatorOf(std::string_view text)
{
    constexpr std::size_t bytesLooked = 64 * 1024;
    text = text.substr(0, bytesLooked);
    text.remove_prefix(std::min(text.find_first_not_of(lineEnds), text.size()));
    const std::string_view names = text.substr(0, std::min(text.find_first_of(lineEnds), text.size()));
    bool quoted = false;
    for (const char c : names) {
        quoted = quoted != (c == '"');
        if (c == ',' && !quoted)
            return 0;
    }
    return names.find(';') != std::string_view::npos ? ';' : names.find('\t') != std::string_view::npos ? '\t' : 0;
}

std::string quoteField(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text)
        quoted.append(c == '"' ? 2 : 1, c);
    return quoted += '"';
}

} // namespace tavrik
