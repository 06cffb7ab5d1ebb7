#pragma once

#include "documents/document.h"

namespace tavrik {

/// Shows the modeless Passage Management dialog.
void showPassageManagement(MarkerDoc which = MarkerDoc::Report);

/// Shows the modeless Spreadsheet Management dialog as `dialogs().columns`.
void showSpreadsheetManagement(MarkerDoc which = MarkerDoc::Report);

} // namespace tavrik
