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
/// The texts that a column remembers at first. A file of many columns is gathered in many small parts, whose columns
/// would otherwise each clear room for all the texts that they never hold.
constexpr std::size_t firstRecentTextCount = 64;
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
    addField(column, field, cellText(field, unquoted_));
}

void ColumnFile::addField(std::size_t column, std::string_view field, std::string_view text)
{
    Column& cells = columns_[column];
    // Quotes say where a field ends, not what it is: pandas reads "1" as a number and "True" as a boolean.
    const bool quoted = isQuotedField(field);
    if (isBooleanWord(quoted ? text : field)) {
        cells.add(Tag::Boolean, cells.numberOfText(quoted ? text : field));
        return;
    }
    if (!field.empty() && cells.addNumber(field))
        return;
    // A tab around a number is stored as a reference.
    const bool mayBeNumber = quoted || field.find("&#x") != std::string_view::npos;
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
    // Room for more is made, forgetting the texts remembered so far, as the column's texts outgrow it.
    if (recent.size() < recentTextCount && textCount >= recent.size())
        recent.assign(std::clamp(2 * recent.size(), firstRecentTextCount, recentTextCount), KnownText{});
    KnownText& known = recent[std::hash<std::string_view>{}(text) % recent.size()];
    if (std::string_view(texts).substr(known.offset, known.length) != text) {
        known = {texts.size(), text.size(), textCount++};
        texts.append(text).push_back('\0');
    }
    return known.number;
}

void ColumnFile::appendRows(ColumnFile&& other)
{
    laterRows_.push_back(std::move(other.columns_));
    std::move(other.laterRows_.begin(), other.laterRows_.end(), std::back_inserter(laterRows_));
    other = ColumnFile({}, 0);
}

bool ColumnFile::write(const std::string& path) const
{
    std::string names;
    for (const std::string& name : names_)
        names.append(name).push_back('\0');

    // The parts of each column, these rows first.
    std::vector<std::vector<const Column*>> parts(columns_.size());
    for (std::size_t column = 0; column < columns_.size(); ++column) {
        parts[column].push_back(&columns_[column]);
        for (const std::vector<Column>& later : laterRows_)
            if (column < later.size())
                parts[column].push_back(&later[column]);
    }
    std::size_t rows = 0;
    for (const Column* part : parts.empty() ? std::vector<const Column*>() : parts.front())
        rows += part->tags.size();

    std::ofstream out(path, std::ios::binary);
    writeCount(out, rows);
    writeCount(out, columns_.size());
    writeTextBlock(out, names);
    std::vector<std::uint64_t> shifted;
    // The numbers of a part's texts, and the rows of its spellings, follow those of the parts before it.
    const auto writeShifted = [&](const std::vector<std::uint64_t>& numbers, std::uint64_t shift, const auto& shifts) {
        if (shift == 0) {
            writeArray(out, numbers.data(), numbers.size());
            return;
        }
        constexpr std::size_t numbersAtOnce = 64 * 1024;
        for (std::size_t first = 0; first < numbers.size(); first += numbersAtOnce) {
            const std::size_t count = std::min(numbersAtOnce, numbers.size() - first);
            shifted.assign(numbers.begin() + first, numbers.begin() + first + count);
            for (std::size_t at = 0; at < count; ++at)
                if (shifts(first + at))
                    shifted[at] += shift;
            writeArray(out, shifted.data(), count);
        }
    };
    for (const std::vector<const Column*>& column : parts) {
        for (const Column* part : column)
            writeArray(out, part->tags.data(), part->tags.size());
        std::uint64_t textsBefore = 0;
        for (const Column* part : column) {
            writeShifted(part->values, textsBefore, [part](std::size_t row) {
                const Tag tag = part->tags[row];
                return tag == Tag::Text || tag == Tag::WideNumber || tag == Tag::Boolean || tag == Tag::MissingWord;
            });
            textsBefore += part->textCount;
        }
        const auto writeTexts = [&](std::string Column::*block) {
            std::uint64_t length = 0;
            for (const Column* part : column)
                length += (part->*block).size();
            writeCount(out, length);
            for (const Column* part : column)
                writeArray(out, (part->*block).data(), (part->*block).size());
        };
        writeTexts(&Column::texts);
        std::uint64_t spelled = 0;
        for (const Column* part : column)
            spelled += part->spelledRows.size();
        writeCount(out, spelled);
        std::uint64_t rowsBefore = 0;
        for (const Column* part : column) {
            writeShifted(part->spelledRows, rowsBefore, [](std::size_t) { return true; });
            rowsBefore += part->tags.size();
        }
        writeTexts(&Column::spellings);
    }
    out.close();
    return out.good();
}

} // namespace tavrik
