/// Saving what a view shows. A saver returns whether it wrote a file.
#pragma once

#include "data/view/load_file.h"

#include <string_view>

namespace tavrik {

class DataSlotId; // data/data_slots.h

void saveAs(FileKind kind = FileKind::ActiveView);

bool saveDiagramAs();
bool saveRobotXml();
bool saveVenueAs();
/// Saves the current sheet as a CSV file: its marked columns and selected rows, or with `whole` all of it.
bool savePyValueCsv(std::string_view sheetName, bool whole = false);
/// Shows a sheet whose cells the user has edited and offers to save it, as exit does for documents. False when the
/// user cancels, or the save does not happen.
bool offerToSaveSheet(DataSlotId slot);
/// Shows a sheet and saves all of it as a CSV file, whatever is marked or selected, as before the sheet is let go.
bool saveSheet(DataSlotId slot);
/// Shows the sheets and offers to save the spreadsheet overlay, whose cells the user has changed. False when the user
/// cancels, or the save does not happen.
bool offerToSaveOverlay();
/// Saves the document dataset, the spreadsheet overlay, as a ".vqzt" file.
bool saveDataset();

/// Asks for a DLL and keeps its path in the setting "user.mimic".
bool chooseDllPath();

} // namespace tavrik
