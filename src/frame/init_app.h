#pragma once

namespace tavrik {

/// Gives the stores and the flag words their first values, before any view exists.
void resetSharedState();

/// Reads the symbol file and the settings, and sets up the reserved element rows.
void initApp();

/// Loads the install folder's tables as the system documents, which never get a tab.
void loadSystemDocuments();

} // namespace tavrik
