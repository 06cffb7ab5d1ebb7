#pragma once

#include "elements/documents.h"

namespace tavrik {

/// Records in `closeState` which views are open.
void rememberOpenView();

/// Offers to save a diagram that the user has changed. False when the user cancels, or the save does not happen.
bool offerToSaveDiagram(DocSlotId slot);

/// Offers to save every Pad, document and diagram that the user has changed, then saves the settings. False when the
/// user chooses to stay.
bool prepareExit();

} // namespace tavrik
