/// Sheets and Python values as tables and buttons in a rich-text document, inserted at its selection.
#pragma once

#include <string_view>

namespace tavrik {

class DataSlotId; // data/data_slots.h

class Document;

enum class ProgramRows { Skip, Show };

/// The RTFTABLE sheet.
void treeToRtfTable(Document& document);
/// The current sheet: its marked columns and selected rows.
void sheetToRtfTable2(Document& document, ProgramRows programRows = ProgramRows::Skip);
/// The cells of the document dataset; while it has none, the current sheet.
void sheetToRtfTable(Document& document, ProgramRows programRows = ProgramRows::Skip);
/// The variable of this name if it holds an array, list, matrix, Series or DataFrame. Anything else, a text that is no
/// name included, is never evaluated and only said in red.
void showPyValueTable(Document& document, std::string_view name);

/// Stores a sheet in the Report as a Series button, followed by the RTFTABLE sheet as a table.
void sheetToMarker(std::string_view name);
/// Stores a sheet in the Report as a Dataset button.
void sheetToMarkerAlt(std::string_view name, DataSlotId slot);
/// Asks for a loaded venue's file and stores the venue in the Report as a button.
void embedVenue(std::string_view dataTime);

} // namespace tavrik
