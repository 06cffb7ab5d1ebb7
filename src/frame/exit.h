#pragma once

namespace tavrik {

/// Records in `closeState` which views are open.
void rememberOpenView();

/// Offers to save every Pad, document and diagram that the user has changed, then saves the settings. False when the
/// user chooses to stay.
bool prepareExit();

} // namespace tavrik
