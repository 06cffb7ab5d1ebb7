#include "data/column_file.h"

#include "data/sheet_rows.h"
#include "elements/data_row.h"
#include "platform/text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

namespace tavrik {
namespace {

constexpr std::size_t recentTextCount = 1024;
constexpr std::string_view blanks = " \t\v";

/// The words that pandas reads as booleans, in any of their cases.
bool isBooleanWord(std::string_view text)
{
    return (text.size() == 4 || text.size() == 5) && (equalsNoCase(text, "true") || equalsNoCase(text, "false"));
}

/// The words that one version of pandas or another reads as missing; Python asks the pandas at hand.
bool mayBeMissingWord(std::string_view text)
{
    constexpr std::string_view words[] = {"#N/A", "#N/A N/A", "#NA",     "-1.#IND", "-1.#QNAN", "-NaN",
                                          "-nan", "1.#IND",   "1.#QNAN", "<NA>",    "N/A",      "NA",
                                          "NULL", "NaN",      "None",    "n/a",     "nan",      "null"};
    return text.size() <= 8 && std::find(std::begin(words), std::end(words), text) != std::end(words);
}

/// The words that pandas reads as infinities, signed or not and in any case, without blanks around them.
std::optional<double> infinityOf(std::string_view text)
{
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (!equalsNoCase(text, "inf") && !equalsNoCase(text, "infinity"))
        return std::nullopt;
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

/// After an optional sign: a digit, or a point and a digit. This keeps "nan" and "inf" text.
bool startsLikeNumber(std::string_view text)
{
    std::size_t i = text.front() == '-' || text.front() == '+' ? 1 : 0;
    if (i < text.size() && text[i] == '.')
        ++i;
    return i < text.size() && isDigit(text[i]);
}

bool isDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

/// Whether Python writes the whole number as the text does: without a sign of its own, blanks or leading zeros.
bool isPlainInteger(std::string_view text)
{
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    return isDigits(digits) && (digits.front() != '0' || digits.size() == 1);
}

/// Whether Python writes the float as the text does. Decimals of up to 15 digits are told apart by the doubles that
/// they read as, so Python, which writes the fewest digits that read back, writes these unless they end in a zero
/// or want an exponent, as numbers below 0.0001 do.
bool isPlainDecimal(std::string_view text)
{
    constexpr std::size_t distinctDigits = 15;
    if (text.starts_with('-'))
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return false;
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = text.substr(point + 1);
    if (!isDigits(whole) || !isDigits(fraction) || (whole.size() > 1 && whole.front() == '0') ||
        (fraction.back() == '0' && fraction.size() > 1))
        return false;
    if (whole != "0")
        return whole.size() + fraction.size() <= distinctDigits;
    const std::size_t zeros = fraction.find_first_not_of('0');
    return zeros == std::string_view::npos || (zeros <= 3 && fraction.size() - zeros <= distinctDigits);
}

template <typename T>
void writeArray(std::ostream& out, const T* items, std::size_t count)
{
    out.write(reinterpret_cast<const char*>(items), static_cast<std::streamsize>(count * sizeof(T)));
}

void writeCount(std::ostream& out, std::uint64_t count)
{
    writeArray(out, &count, 1);
}

void writeTextBlock(std::ostream& out, std::string_view texts)
{
    writeCount(out, texts.size());
    writeArray(out, texts.data(), texts.size());
}

} // namespace

ColumnFile::ColumnFile(std::vector<std::string> names, std::size_t expectedRows)
    : names_(std::move(names)), columns_(names_.size())
{
    for (Column& column : columns_) {
        column.tags.reserve(expectedRows);
        column.values.reserve(expectedRows);
    }
}

void ColumnFile::addField(std::size_t column, std::string_view field)
{
    Column& cells = columns_[column];
    if (isBooleanWord(field)) {
        cells.add(Tag::Boolean, cells.numberOfText(field));
        return;
    }
    if (!field.empty() && cells.addNumber(field))
        return;
    // A tab around a number is stored as a reference; a field in quotes is a text whatever it holds.
    const std::string_view text = cellText(field, unquoted_);
    const bool mayBeNumber = field.find("&#x") != std::string_view::npos && !isQuotedField(field);
    if (!mayBeNumber || !cells.addNumber(text))
        addText(column, text);
}

void ColumnFile::addText(std::size_t column, std::string_view text)
{
    Column& cells = columns_[column];
    if (text.empty())
        cells.add(Tag::Float, std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN()));
    else
        cells.add(mayBeMissingWord(text) ? Tag::MissingWord : Tag::Text, cells.numberOfText(text));
}

void ColumnFile::Column::add(Tag tag, std::uint64_t value)
{
    tags.push_back(tag);
    values.push_back(value);
}

void ColumnFile::Column::addSpelling(std::string_view text)
{
    spelledRows.push_back(tags.size() - 1);
    spellings.append(text).push_back('\0');
}

bool ColumnFile::Column::addNumber(std::string_view text)
{
    if (const auto infinity = infinityOf(text)) {
        add(Tag::Float, std::bit_cast<std::uint64_t>(*infinity));
        if (text != "inf" && text != "-inf")
            addSpelling(text);
        return true;
    }
    // Blanks around a number are no part of it, as pandas reads it.
    const std::size_t shown = text.find_first_not_of(blanks);
    if (shown == std::string_view::npos)
        return false;
    const std::string_view field = text.substr(shown, text.find_last_not_of(blanks) + 1 - shown);
    if (!startsLikeNumber(field))
        return false;
    const char* const first = field.data() + (field.front() == '+' ? 1 : 0);
    const char* const last = field.data() + field.size();

    const auto addWhole = [&](Tag tag, auto number) {
        const auto [end, error] = std::from_chars(first, last, number);
        if (end != last)
            return false;
        if (error != std::errc{}) {
            add(Tag::WideNumber, numberOfText(text));
            return true;
        }
        const bool negativeZero = tag == Tag::Integer && number == 0 && field.front() == '-';
        add(negativeZero ? Tag::NegativeZero : tag, std::bit_cast<std::uint64_t>(number));
        if (negativeZero || !(tag == Tag::Integer ? isPlainInteger(text) : isPlainDecimal(text)))
            addSpelling(text);
        return true;
    };
    return addWhole(Tag::Integer, std::int64_t{}) || addWhole(Tag::Float, double{});
}

std::uint64_t ColumnFile::Column::numberOfText(std::string_view text)
{
    recent.resize(recentTextCount);
    KnownText& known = recent[std::hash<std::string_view>{}(text) % recentTextCount];
    if (std::string_view(texts).substr(known.offset, known.length) != text) {
        known = {texts.size(), text.size(), textCount++};
        texts.append(text).push_back('\0');
    }
    return known.number;
}

void ColumnFile::append(ColumnFile&& other)
{
    std::move(other.names_.begin(), other.names_.end(), std::back_inserter(names_));
    std::move(other.columns_.begin(), other.columns_.end(), std::back_inserter(columns_));
    other = ColumnFile({}, 0);
}

void ColumnFile::appendRows(ColumnFile&& other)
{
    for (std::size_t column = 0; column < std::min(columns_.size(), other.columns_.size()); ++column)
        columns_[column].appendRows(std::move(other.columns_[column]));
    other = ColumnFile({}, 0);
}

void ColumnFile::Column::appendRows(Column&& other)
{
    // The other's texts are numbered after these.
    const std::size_t first = values.size();
    tags.insert(tags.end(), other.tags.begin(), other.tags.end());
    values.insert(values.end(), other.values.begin(), other.values.end());
    for (std::size_t row = first; row < values.size(); ++row) {
        if (tags[row] == Tag::Text || tags[row] == Tag::WideNumber || tags[row] == Tag::Boolean ||
            tags[row] == Tag::MissingWord)
            values[row] += textCount;
    }
    texts += other.texts;
    textCount += other.textCount;
    for (const std::uint64_t row : other.spelledRows)
        spelledRows.push_back(row + first);
    spellings += other.spellings;
    other = Column();
}

bool ColumnFile::write(const std::string& path) const
{
    std::string names;
    for (const std::string& name : names_)
        names.append(name).push_back('\0');

    std::ofstream out(path, std::ios::binary);
    writeCount(out, columns_.empty() ? 0 : columns_.front().tags.size());
    writeCount(out, columns_.size());
    writeTextBlock(out, names);
    for (const Column& column : columns_) {
        writeArray(out, column.tags.data(), column.tags.size());
        writeArray(out, column.values.data(), column.values.size());
        writeTextBlock(out, column.texts);
        writeCount(out, column.spelledRows.size());
        writeArray(out, column.spelledRows.data(), column.spelledRows.size());
        writeTextBlock(out, column.spellings);
    }
    out.close();
    return out.good();
}

} // namespace tavrik
