#pragma once

#include "operations/words.h"

namespace tavrik {

/// The gen word "sheet": `@Sales [c 2 5:7] price qty` shows the sheet, selects rows, and gives the named columns
/// the mark that the number says.
void selectInSheet(const WordCall& call);

/// Selects the current sheet's rows from index `first` up to, but without, `end`.
void selectRowRange(std::int64_t first, std::int64_t end);

/// Clears the current sheet's column marks and row selections.
void clearSheetSelections();

/// Repaints the sheet and tells the column dialogs.
void showSheetSelections();

} // namespace tavrik
