#include "diagrams/dataset_tree.h"

#include "elements/messages.h"
#include "elements/tree.h"

namespace tavrik {

void dumpElements(NodeId slotRoot)
{
    constexpr int mostRows = 256;
    const NodeId dataset = firstChild(slotRoot);
    if (dataset == noNode || lineHandle(dataset) == 0)
        return;
    const NodeId header = firstChild(dataset);
    printOutf("?0   %08x   %s\n", dataset.word(), lineOf(dataset));
    printOutf("?1   %08x   %s\n", firstChild(header).word(), lineOf(header));
    int rows = 0;
    for (const NodeId row : children(header)) {
        printOutf("?2   %08x   %s\n", youngerSibling(row).word(), lineOf(row));
        if (++rows == mostRows) {
            printOut("?Intentionally terminate at 256 lines.\n");
            return;
        }
    }
}

} // namespace tavrik
