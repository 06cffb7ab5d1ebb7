#include "diagrams/depend_file.h"

#include "diagrams/py_depend.h"
#include "elements/documents.h"
#include "elements/messages.h"
#include "elements/tree.h"
#include "panels/venue_expansion.h"
#include "platform/files.h"
#include "platform/source_files.h"
#include "shell/shell.h"

namespace tavrik {

bool loadPyForDepend(const std::string& path)
{
    auto bytes = readFile(path);
    if (!bytes) {
        printOutf("Cannot locate Py file: %s (%s)\n", path, readFailureReason());
        return false;
    }
    // Its names as Python reads them, by the file's coding line.
    const PyScan scan = scanPyDepend(decodeSource(std::move(*bytes)).text);
    if (scan.unclosedLine != 0)
        printOutf("!Line %d of %s opens a bracket that is never closed: the lines after it are read one by one.\n",
                  scan.unclosedLine, path);
    if (scan.definitions.empty()) {
        printOutf("?%s assigns no name outside its functions and classes: it has no dependencies to show.\n", path);
        return false;
    }
    // Each entry is one definition of a name with its own users; a name defined twice keeps two entries.
    refreshVenue();
    if (!firstChild(firstChild(documents().root(documents().shown))))
        printOutf("?No statement of %s uses a name that another one assigns.\n", path);
    return true;
}

} // namespace tavrik
