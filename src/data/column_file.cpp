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

namespace tavrik {
namespace {

constexpr std::size_t recentTextCount = 1024;
constexpr std::string_view blanks = " \t\v";

/// The words that pandas reads as booleans.
bool isBooleanWord(std::string_view text)
{
    constexpr std::string_view words[] = {"True", "TRUE", "true", "False", "FALSE", "false"};
    return (text.size() == 4 || text.size() == 5) &&
           std::find(std::begin(words), std::end(words), text) != std::end(words);
}

/// After an optional sign: a digit, or a point and a digit. This keeps "nan" and "inf" text.
bool startsLikeNumber(std::string_view text)
{
    std::size_t i = text.front() == '-' || text.front() == '+' ? 1 : 0;
    if (i < text.size() && text[i] == '.')
        ++i;
    return i < text.size() && isDigit(text[i]);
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
        cells.add(Tag::Text, cells.numberOfText(text));
}

void ColumnFile::Column::add(Tag tag, std::uint64_t value)
{
    tags.push_back(tag);
    values.push_back(value);
}

bool ColumnFile::Column::addNumber(std::string_view field)
{
    // Blanks around a number are no part of it, as pandas reads it.
    const std::size_t shown = field.find_first_not_of(blanks);
    if (shown == std::string_view::npos)
        return false;
    field = field.substr(shown, field.find_last_not_of(blanks) + 1 - shown);
    if (!startsLikeNumber(field))
        return false;
    const char* const first = field.data() + (field.front() == '+' ? 1 : 0);
    const char* const last = field.data() + field.size();

    const auto addWhole = [&](Tag tag, auto number) {
        const auto [end, error] = std::from_chars(first, last, number);
        if (end != last)
            return false;
        if (error == std::errc{})
            add(tag == Tag::Integer && number == 0 && field.front() == '-' ? Tag::NegativeZero : tag,
                std::bit_cast<std::uint64_t>(number));
        else
            add(Tag::WideNumber, numberOfText(field));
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
        if (tags[row] == Tag::Text || tags[row] == Tag::WideNumber || tags[row] == Tag::Boolean)
            values[row] += textCount;
    }
    texts += other.texts;
    textCount += other.textCount;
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
    }
    out.close();
    return out.good();
}

} // namespace tavrik
