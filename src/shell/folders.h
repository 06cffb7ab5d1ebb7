#pragma once

#include <string>

namespace tavrik {

/// Where the program finds its files and where the user works. The install folder and the data root are fixed at the
/// start; the current folder moves with the file dialogs, and the settings keep it.
struct Folders {
    /// The folder that holds vqzt, TOS, icon, PrimePy and the system venues. It may be read-only.
    std::string szInstallDir;
    /// "Tavrik 3.0" in the user's Documents folder.
    std::string szDataRoot;
    /// The current folder: where file dialogs open and where Python starts.
    std::string szPath;
};

/// The folders of the installed shell's settings.
Folders& folders();

} // namespace tavrik
