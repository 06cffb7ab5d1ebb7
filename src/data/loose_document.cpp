#include "data/loose_document.h"

#include "elements/documents.h"
#include "elements/messages.h"
#include "elements/readers.h"
#include "platform/files.h"
#include "platform/scope.h"

namespace tavrik {

NodeId readLooseDocument(std::string_view name, const std::string& path)
{
    if (!fileExists(path)) {
        printOutf("!Cannot locate XML file: %s\n", path);
        return 0;
    }
    // The builder keeps its state in a slot; the last one is lent to it.
    constexpr int borrowedSlot = docSlotCapacity - 1;
    const ScopedValue builder(buildSlot, borrowedSlot);
    const ScopedValue lent(docSlot(borrowedSlot), DocSlot{});
    const NodeId rootEntry = initDocSlot(borrowedSlot, name, path);
    docSlot(borrowedSlot).nodesRead = 0;
    return readElemFile(path) ? rootEntry : 0;
}

} // namespace tavrik
