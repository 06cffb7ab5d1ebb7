// The names and widths of a sheet's columns.

#include "data/cell_number.h"
#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "elements/attr_line.h"
#include "elements/data_row.h"
#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <set>

namespace tavrik {
namespace {

constexpr int narrowestColumn = 5;
constexpr int columnPadding = 2;

int widestColumn()
{
    constexpr int base = 8, step = 4;
    return base + step * settings().sys4Flags.get(Sys4Word::columnWidth);
}

constexpr std::string_view unnamedPrefix = "Unnamed: ";

/// The name pandas gives a column without one, such as "Unnamed: 2", which a file that pandas wrote carries in its
/// header; it stays as it is, so that the DataFrame and pandas reading that file agree.
bool isUnnamedColumnName(std::string_view name)
{
    const std::string_view number = name.substr(std::min(name.size(), unnamedPrefix.size()));
    return name.starts_with(unnamedPrefix) && !number.empty() && std::ranges::all_of(number, isDigit);
}

std::string compactName(std::string_view name)
{
    if (isUnnamedColumnName(name))
        return std::string(name);
    std::string compact;
    int depth = 0;
    for (const char c : name) {
        if (contains("([{", {&c, 1}))
            ++depth;
        else if (depth > 0 && contains(")]}", {&c, 1}))
            --depth;
        else if (depth == 0 && !contains(" \t\r\n\"'#", {&c, 1}))
            compact += c;
    }
    return compact;
}

/// A column of values without a name is called as pandas calls it in the header of the file that Save writes, where
/// field 1 comes first. Gives the fields so named.
std::vector<bool> nameUnnamedColumns(std::vector<std::string>& names)
{
    std::vector<bool> named(names.size());
    for (std::size_t field = 1; field < names.size(); ++field) {
        if (names[field].empty()) {
            names[field] = fmt::format("{}{}", unnamedPrefix, field - 1);
            named[field] = true;
        }
    }
    return named;
}

/// A name that an earlier column already has gets the first free number after a point, as pandas reads such a header,
/// so that each name stands for one column. A name given to a column without one yields to a header's own: pandas
/// numbers that one.
void numberRepeatedNames(std::vector<std::string>& names, const std::vector<bool>& given)
{
    std::set<std::string> taken;
    std::vector<std::string> renamed = names;
    for (const bool givenPass : {false, true}) {
        for (std::size_t field = 0; field < renamed.size(); ++field) {
            std::string& name = renamed[field];
            if (given[field] != givenPass || name.empty() || taken.insert(name).second)
                continue;
            for (int number = 1;; ++number) {
                std::string numbered = fmt::format("{}.{}", name, number);
                if (std::find(names.begin(), names.end(), numbered) == names.end() && !taken.contains(numbered)) {
                    name = std::move(numbered);
                    break;
                }
            }
            taken.insert(name);
        }
    }
    names = std::move(renamed);
}

} // namespace

void ColumnExtent::include(const NumberFormat& cell, bool isNumberColumn)
{
    const int cellPoint = isNumberColumn && !cell.pointPosition ? cell.length : cell.pointPosition;
    length = std::max(length, cell.length);
    point = std::max(point, cellPoint);
    fraction = std::max(fraction, cell.length - cellPoint);
}

int ColumnExtent::width() const
{
    return std::min(std::max({length + columnPadding, narrowestColumn, point + fraction + 1}), widestColumn());
}

ColumnExtents::ColumnExtents(std::span<const std::string_view> names) : extents_(names.size())
{
    for (std::size_t field = 0; field < names.size(); ++field)
        extents_[field].length = numberFormatInfo(cellText(names[field], storage_)).length;
}

void ColumnExtents::include(std::span<const std::string_view> fields, std::size_t first, std::size_t end)
{
    if (fields.size() > extents_.size())
        extents_.resize(fields.size());
    for (std::size_t field = first; field < std::min(end, fields.size()); ++field)
        extents_[field].include(numberFormatInfo(cellText(fields[field], storage_)), field == 0);
}

void ColumnExtents::includeTexts(std::span<const std::string_view> texts, std::size_t first)
{
    if (texts.size() > extents_.size())
        extents_.resize(texts.size());
    for (std::size_t field = first; field < texts.size(); ++field)
        extents_[field].include(numberFormatInfo(texts[field]), field == 0);
}

void ColumnExtents::merge(const ColumnExtents& other)
{
    if (other.extents_.size() > extents_.size())
        extents_.resize(other.extents_.size());
    for (std::size_t field = 0; field < other.extents_.size(); ++field) {
        ColumnExtent& extent = extents_[field];
        const ColumnExtent& seen = other.extents_[field];
        extent = {std::max(extent.length, seen.length), std::max(extent.point, seen.point),
                  std::max(extent.fraction, seen.fraction)};
    }
}

int ColumnExtents::apply(DataSlot& slot, int rowCount)
{
    slot.rowCount = rowCount;
    slot.columnCount = std::min(static_cast<int>(extents_.size()), maxSheetColumns);
    extents_.resize(std::min(slot.columnCount + 1, maxSheetColumns));
    for (std::size_t field = 0; field < extents_.size(); ++field) {
        slot.columnWidth[field] = static_cast<std::uint8_t>(extents_[field].width());
        slot.pointOffset[field] = static_cast<std::uint8_t>(std::min(extents_[field].point, widestColumn()));
    }
    slot.numberColumnWidth = slot.columnWidth[0];
    return slot.columnCount;
}

int sizeSheetColumns(DataSlotId slotIndex)
{
    DataSlot& slot = dataSlots()[slotIndex];
    forgetSheetRows(slot.root);
    // The window paints the sheet now and then meanwhile, which may rebuild the index of its rows.
    const auto index = sheetRows(slot.root);
    const std::vector<NodeId> rows(index.begin(), index.end());
    slot.rowCount = static_cast<int>(rows.size());
    if (rows.empty())
        return 0;

    reloadColumnDigits();
    RowReader reader;
    ColumnExtents extents(reader.fields(rows.front()));
    RowsNotice notice("Measuring the columns", rows.size());
    for (const NodeId row : std::span(rows).subspan(1)) {
        notice.step();
        if (!isProgramRow(row)) // its boxes spread over as many columns as they need
            extents.include(reader.fields(row));
    }
    return extents.apply(slot, static_cast<int>(rows.size()));
}

std::vector<std::string> sheetColumnNames(NodeId tree)
{
    for (const NodeId row : children(datasetHeader(tree))) {
        if (typeOf(row) == ElemType::ProgramRow)
            continue;
        std::vector<std::string> names = rowValues(rawAttrOf(row, "id"));
        numberRepeatedNames(names, nameUnnamedColumns(names));
        return names;
    }
    return {};
}

int findSheetColumn(std::string_view name)
{
    const std::vector<std::string> names = sheetColumnNames(curSheetSlot().root);
    auto field = std::find(names.begin(), names.end(), name) - names.begin();
    if (field == std::ssize(names)) {
        const std::string compact = compactName(name);
        field = std::find_if(names.begin(), names.end(),
                             [&](const std::string& other) { return compactName(other) == compact; }) -
                names.begin();
    }
    return field < std::min<std::ptrdiff_t>(std::ssize(names), maxSheetColumns) ? static_cast<int>(field) : -1;
}

} // namespace tavrik
