/// Small sheets made from text: the SERIES sheet's columns and parameter frames.
#pragma once

#include <string_view>

namespace tavrik {

/// Puts two columns, from the "index,value" records of CSV text, in front of the SERIES sheet.
void putSeriesItem(std::string_view csv, std::string_view name);

/// Makes a sheet from a bracketed list of rows such as "[[ColumnName],[0]]".
void loadParamFrame(std::string_view name, std::string_view list);

} // namespace tavrik
