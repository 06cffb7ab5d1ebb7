/// Saving what a view shows. A saver returns whether it wrote a file.
#pragma once

#include "data/view/load_file.h"

#include <string_view>

namespace tavrik {

void saveAs(FileKind kind = FileKind::ActiveView);

bool saveDiagramAs();
bool saveRobotXml();
bool saveVenueAs();
bool savePyValueCsv(std::string_view sheetName);
/// Saves the document dataset as a ".vqzt" file.
bool saveDataset();

/// Asks for a DLL and keeps its path in the setting "user.mimic".
bool chooseDllPath();

} // namespace tavrik
