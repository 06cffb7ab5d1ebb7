#include "panels/mimic_chain.h"

#include "elements/attr_line.h"
#include "elements/tree.h"

namespace tavrik {

NodeId advanceChain()
{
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
