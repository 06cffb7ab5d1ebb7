#include "data/loose_document.h"

#include "elements/documents.h"
#include "elements/messages.h"
#include "elements/readers.h"
#include "platform/files.h"
#include "platform/scope.h"
#include "shell/shell.h"

namespace tavrik {

NodeId readLooseDocument(std::string_view name, const std::string& path)
{
    if (!fileExists(path)) {
        printOutf("!Cannot locate XML file: %s\n", path);
        return noNode;
    }
    // The tree is built as that of a document in no slot.
    DocSlot loose;
    const NodeId rootEntry = documents().init(loose, name, path);
    return readElemFile(loose, path) ? rootEntry : noNode;
}

} // namespace tavrik
