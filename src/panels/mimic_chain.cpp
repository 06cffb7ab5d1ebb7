/*
 * Walks a document's nodes and stops at each panel definition. startChain stores the first node
 * and the tree it belongs to, and every advanceChain call resumes from that stored position.
 */
#include "panels/mimic_chain.h"

#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/messages.h"
#include "elements/tree.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"

namespace tavrik {

void startChain(ChainRun& chain, NodeId first)
{
    chain.next = first;
    chain.tree = documents().slot(documents().shown).treeNumber;
}

NodeId advanceChain(ChainRun& chain)
{
    if (chain.next != noNode && !documents().treeIsOpen(chain.tree)) {
        // Its nodes may by now belong to another document.
        printOut("!The Mimic run ends here: the diagram that held its steps was closed or replaced.\n");
        chain.next = chain.mark = noNode;
        return noNode;
    }
    while (chain.next != noNode) {
        // The position moves on before the node is returned, so the next call starts behind it.
        const NodeId node = chain.next;
        const ElemType type = typeOf(node);
        // A Rule is entered through its first child, and the nodes after the Rule are not visited.
        chain.next = type == ElemType::Rule ? firstChild(node) : youngerSibling(node);
        if (type == ElemType::Panel || type == ElemType::Operator)
            return chain.mark = node;
    }
    return noNode;
}

} // namespace tavrik
