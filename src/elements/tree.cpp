#include "elements/tree.h"

namespace tavrik {

void setUpLink(NodeId leaf, NodeId target)
{
    if (!firstChild(leaf))
        putNodeWord(leaf, node_word::child, target ? target.word() | linkTag : 0);
}

NodeId firstSibling(NodeId node)
{
    while (const NodeId older = olderSibling(node))
        node = older;
    return node;
}

NodeId lastSibling(NodeId node)
{
    while (const NodeId younger = youngerSibling(node))
        node = younger;
    return node;
}

NodeId lastChild(NodeId node)
{
    return lastSibling(firstChild(node));
}

NodeId parentOf(NodeId node)
{
    return linkedNode(nodeWord(firstSibling(node), node_word::back));
}

NodeId nthChild(NodeId node, int index)
{
    for (const NodeId child : children(node))
        if (index-- == 0)
            return child;
    return noNode;
}

int childCount(NodeId node)
{
    int count = 0;
    for (NodeId child = firstChild(node); child; child = youngerSibling(child))
        ++count;
    return count;
}

bool isInSubtree(NodeId node, NodeId root)
{
    while (node && node != root)
        node = parentOf(node);
    return node != noNode;
}

void setKind(NodeId node, NodeKind kind)
{
    const Word kept = nodeWord(node, node_word::data) & (indexMask | rowSelectedBit);
    putNodeWord(node, node_word::data, kept | static_cast<Word>(kind) << tagShift);
}

void setRowSelected(NodeId node, bool selected)
{
    const Word kept = nodeWord(node, node_word::data) & ~rowSelectedBit;
    putNodeWord(node, node_word::data, selected ? kept | rowSelectedBit : kept);
}

void setLine(NodeId node, std::string_view line)
{
    if (!isNode(node))
        return;
    const Word data = nodeWord(node, node_word::data);
    freeText(data);
    putNodeWord(node, node_word::data, (data & ~indexMask) | storeText(line));
}

NodeId TreeWalk::stepTree()
{
    const NodeId child = skipChildren_ ? noNode : firstChild(node_);
    skipChildren_ = false;
    if (child) {
        ancestors_.push_back(node_);
        return node_ = child;
    }
    while (!ancestors_.empty() && !youngerSibling(node_)) {
        node_ = ancestors_.back();
        ancestors_.pop_back();
    }
    return node_ = ancestors_.empty() && extent_ == Extent::OneSubtree ? noNode : youngerSibling(node_);
}

std::vector<NodeId> subtreeNodes(NodeId node)
{
    std::vector<NodeId> nodes;
    for (const WalkStep step : subtree(node))
        nodes.push_back(step.node);
    return nodes;
}

} // namespace tavrik
