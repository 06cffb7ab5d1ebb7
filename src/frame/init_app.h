#pragma once

namespace tavrik {

struct Settings;

/// Gives the stores their first values, before any view exists.
void resetSharedState();

/// The flag words as a first start finds them, before the settings files are read.
void setStartingFlags(Settings& settings);

/// Reads the symbol file and the settings, and sets up the reserved element rows.
void initApp();

/// Loads the install folder's tables as the system documents, which never get a tab.
void loadSystemDocuments();

} // namespace tavrik
