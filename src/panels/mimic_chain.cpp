#include "panels/mimic_chain.h"

#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/messages.h"
#include "elements/tree.h"
#include "shell/shell.h"

namespace tavrik {

namespace {

/// The tree that holds the running chain.
std::uint64_t chainTree = 0;

bool chainTreeIsOpen()
{
    return documents().treeIsOpen(chainTree);
}

} // namespace

void startChain(NodeId first)
{
    mimicNode = first;
    chainTree = documents().slot(documents().shown).treeNumber;
}

NodeId advanceChain()
{
    if (mimicNode != 0 && !chainTreeIsOpen()) {
        // Its nodes may by now belong to another document.
        printOut("!The Mimic run ends here: the diagram that held its steps was closed or replaced.\n");
        mimicNode = chainMarkNode = 0;
        return 0;
    }
    while (mimicNode != 0) {
        const NodeId node = mimicNode;
        const ElemType type = typeOf(node);
        mimicNode = type == ElemType::Rule ? firstChild(node) : youngerSibling(node);
        if (type == ElemType::Panel || type == ElemType::Operator)
            return chainMarkNode = node;
    }
    return 0;
}

} // namespace tavrik
