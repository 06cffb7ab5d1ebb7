/// Comma-separated text becomes a sheet.
#pragma once

#include "elements/types.h"

#include <cstdint>
#include <string>

namespace tavrik {

constexpr std::int64_t maxCsvBytes = 120'000'000;

/// Loads a CSV file as the current sheet, replacing one of the same name. Returns the slot root, or 0 after a message.
NodeId loadCsvToSheet(const std::string& path);
/// What opening a CSV file means everywhere: the sheet, the DataFrame of the same name and a recent-files entry.
/// Showing the spreadsheet view is up to the caller.
bool openCsvFile(const std::string& path);

} // namespace tavrik
