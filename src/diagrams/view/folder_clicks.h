#pragma once

/// The entries of a folder tree in the Maps view.
namespace tavrik {

/// Opens the file that an entry stands for, by its extension.
void openFileEntry(int row);

/// Makes the folder that an entry stands for the current folder.
void enterFolder(int row);

/// Asks for a folder and inserts the picked palette entry for it at the chosen drop place.
void addDirectory();

} // namespace tavrik
