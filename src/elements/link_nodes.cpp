#include "elements/labels.h"

#include "elements/attr_line.h"
#include "elements/element_rows.h"
#include "elements/journal.h"

namespace tavrik {

namespace {

/// 0 for row 0, which stands for "no link".
NodeId nodeOf(int row)
{
    return isElemRow(row) ? elem(row).nodeAddress : noNode;
}

/// The label of a row, which gets a new one when it has none.
int ensureElemLabel(int row)
{
    const int label = ensureLabel(nodeOf(row));
    if ((elem(row).label & labelMask) != label)
        elem(row).label = label;
    return label;
}

NodeId appendSibling(ElemType type, int label, int row)
{
    return nodeOf(row) ? newLinkNode(type, label, lastSibling(nodeOf(row)), RelCode::After) : noNode;
}

/// Lets a new link node own the continuation that starts at `first`, instead of pointing at it.
void adoptContinuation(NodeId link, NodeId first)
{
    const NodeId parent = parentOf(first);
    if (!link || !parent || isInSubtree(link, parent))
        return;
    adoptChildren(link, parent);
    setLabelUndo(link, 0);
}

/// The carrier of a node's label that holds their continuation or, when none does, the last one.
NodeId continuationHolder(NodeId node, const LabelCarriers& carriers)
{
    const auto found = carriers.find(labelOf(node));
    if (found == carriers.end())
        return node;
    for (const NodeId carrier : found->second)
        if (firstChild(carrier))
            return carrier;
    return found->second.back();
}

void shareLabel(int a, int b)
{
    const int labelOfB = labelOf(nodeOf(b));
    if (labelOfB && !labelOf(nodeOf(a)))
        return setElemLabelUndo(a, labelOfB);
    const int label = ensureElemLabel(a);
    replaceLabel(findRuleNode(nodeOf(a)), labelOfB, label);
    setElemLabelUndo(b, label);
}

} // namespace

void joinLabels(int a, int b)
{
    if (a == b || !nodeOf(a) || !nodeOf(b))
        return;
    if (b < a)
        std::swap(a, b);
    const LabelCarriers carriers = labelCarriers(findRuleNode(nodeOf(a)));
    const NodeId earlier = continuationHolder(nodeOf(a), carriers);
    const NodeId later = continuationHolder(nodeOf(b), carriers);
    shareLabel(a, b);
    // The later holder gets both continuations, the earlier one's first. In a loop, where one holder stands below
    // the other, they go to the upper one.
    const bool laterIsBelow = isInSubtree(later, earlier);
    if (!isInSubtree(earlier, later))
        adoptChildren(earlier, later);
    if (!laterIsBelow)
        adoptChildren(later, earlier);
}

NodeId appendLeafNode(int row)
{
    return appendSibling(ElemType::Succeed, labelOf(nodeOf(row)), row);
}

NodeId appendJumpNode(int row, int target)
{
    if (!nodeOf(row) || !nodeOf(target) || elem(row).level == 0)
        return noNode;
    return newLinkNode(ElemType::Jump, ensureElemLabel(target), firstSibling(nodeOf(row)), RelCode::Before);
}

NodeId makeJumpNode(int row, int target)
{
    if (!nodeOf(row) || !nodeOf(target))
        return noNode;
    if (!elem(target).is(ElemType::Place))
        return appendSibling(ElemType::Succeed, ensureElemLabel(target), row);
    if (row == target)
        return newLinkNode(ElemType::Jump, 0, parentOf(nodeOf(target)), RelCode::OnlyChild);
    const int parent = elem(target).groupParent;
    return nodeOf(parent) ? appendSibling(ElemType::Jump, ensureElemLabel(parent), row) : noNode;
}

void insertTargetNode(int row)
{
    const Element& element = elem(row);
    const NodeId continuation = nodeOf(element.pass);
    adoptContinuation(element.pass ? makeJumpNode(element.fail, element.pass) : appendLeafNode(element.fail),
                      continuation);
}

void replaceByLink(int row, int target)
{
    const NodeId replaced = nodeOf(target);
    const NodeId continuation = nodeOf(elem(target).pass);
    appendJumpNode(row, target);
    const NodeId link = makeJumpNode(row, target);
    if (!link)
        return;
    detachNode(replaced);
    adoptContinuation(link, continuation);
}

void insertLabelNode(int row, int target)
{
    const NodeId node = nodeOf(row);
    if (!elem(row).is(ElemType::Place) && elem(row).pass == target && firstChild(node))
        newLinkNode(ElemType::Succeed, labelOf(node), node, RelCode::OnlyChild);
}

} // namespace tavrik
