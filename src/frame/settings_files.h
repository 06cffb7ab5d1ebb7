#pragma once

// The settings are keyed texts. They are applied by running each key as a word of the operation language.

#include "elements/symbols.h"

#include <string_view>
#include <vector>

namespace tavrik {

/// The three files, under the data root. The copy is read last, so its values win.
inline constexpr std::string_view settingsFileName = "vqzt_set.xml";
inline constexpr std::string_view settingsCopyName = "Temp/vqzt_set.xml";
inline constexpr std::string_view symbolFileName = "vqztset.xml";

/// Stores every setting in the symbol store and writes the three files.
void saveSettings();

/// Writes the symbol store into the three files. One that fails is reported and doesn't keep the others back.
void writeSettingsFiles();

/// The records of a settings file in file order, decoded and without control characters.
std::vector<Symbol> parseSettings(std::string_view text);

/// Applies both settings files.
void loadSettingsFiles();

} // namespace tavrik
