#pragma once

// The settings are keyed texts. They are applied by running each key as a word of the operation language.

#include "elements/documents.h"
#include "elements/symbols.h"
#include "platform/files.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The three files, under the data root. Of the two settings files the newer is read last, so its values win.
inline constexpr std::string_view settingsFileName = "vqzt_set.xml";
inline constexpr std::string_view settingsCopyName = "Temp/vqzt_set.xml";
inline constexpr std::string_view symbolFileName = "vqztset.xml";

/// What the frame knows of the files of the data root that it reads and writes.
struct KnownFiles {
    /// Damaged files that could not be renamed. They stay as they are, so that what they still hold can be rescued.
    std::vector<std::string> damagedInPlace;
    /// Each file as this process read or wrote it last; nothing for one that was missing. A file that is there but no
    /// longer so was written by another process since, and is not written over.
    std::map<std::string, std::optional<FileIdentity>> lastSeen;
    /// Set while another workbench uses the data root, for which the settings files are.
    bool readOnly = false;
};

/// A file that could not be written, and why.
struct SaveFailure {
    std::string path;
    std::string reason;
};

/// From now on the three files are not written: another workbench uses the data root.
void keepSettingsFiles();

/// Stores every setting in the symbol store and writes the three files. Returns those that could not be written,
/// among them those that another process changed after this one read them.
std::vector<SaveFailure> saveSettings();

/// Writes the symbol store into the three files. One that fails is reported and doesn't keep the others back.
std::vector<SaveFailure> writeSettingsFiles();

/// The records of a settings file in file order, decoded. The file's own line breaks go, but for the one after each
/// item of a list, so that the items may hold ";".
std::vector<Symbol> parseSettings(std::string_view text);

/// Why a settings or symbol file is not one that the program could have written whole; nothing when it could be.
std::optional<std::string> settingsDamage(std::string_view text);

/// Reads the symbol file into a document. A damaged one is renamed, said so, and the installed one is
/// read in its place.
void readSymbolFile(DocSlot& document);

/// Applies the settings files, the older first; damaged ones are renamed and passed over.
void loadSettingsFiles();

} // namespace tavrik
