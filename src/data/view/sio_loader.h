/// Running an SIO package: its members are written under the data root and handed to their windows.
#pragma once

#include <string>

namespace tavrik {

class Document;

bool loadSioFile(const std::string& path);
/// Loads a package (an empty path asks for one), moves `document`'s caret to its end, and opens the package's Report
/// or Guide. Opening a Guide runs its AutoRun passage.
bool execSioFile(Document* document, const std::string& path);

} // namespace tavrik
