#pragma once

#include <string>

namespace tavrik {

/// The folder that holds vqzt, TOS, icon, PrimePy and the system venues. It may be read-only.
inline std::string szInstallDir;

/// "Tavrik 3.0" in the user's Documents folder.
inline std::string szDataRoot;

/// The current folder: where file dialogs open and where Python starts.
inline std::string szPath;

} // namespace tavrik
