/// Sheets become Python values. The cells travel in a private file, never as source text.
#pragma once

#include "elements/types.h"

#include <string>
#include <string_view>

namespace tavrik {

struct DataSlot;

enum class PyTableKind { DataFrame, Array, List, Matrix, Series };

/// Builds the variable `sheetIdentifier(name)` from the current sheet's marked columns (all when none is marked) and
/// selected rows (all when none is selected) of `tree`. On failure the variable keeps its old value.
bool buildPyTable(NodeId tree, PyTableKind kind, std::string_view name);
/// Builds the Series `sheetIdentifier(name)` from two fields of the current sheet's selected rows (all when none is
/// selected): one gives the index, the other the values.
bool genSeries(std::string_view name, std::size_t indexField, std::size_t valueField);
/// False for the series and table sheets, which stand for no DataFrame of their own.
bool sheetHasFrame(const DataSlot& sheet);
/// Rebuilds the DataFrame named after the current sheet from the whole sheet, whatever is marked or selected.
bool refreshSheetFrame();
/// Writes the current sheet's marked columns and selected rows as a CSV file, and says so when that is not all of it.
bool exportSheetCsv(const std::string& path);

} // namespace tavrik
