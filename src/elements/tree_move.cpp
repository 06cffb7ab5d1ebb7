#include "elements/tree_edit.h"

#include "elements/attr_line.h"
#include "elements/journal.h"
#include "elements/labels.h"

namespace tavrik {

namespace {

bool isLinked(NodeId node)
{
    return isFirstChild(node) || olderSibling(node);
}

/// Takes a node out and leaves its children in its place.
void spliceOut(NodeId node)
{
    for (const NodeId child : children(node)) {
        hangNode(child);
        linkDetached(child, node, RelCode::Before);
    }
    hangNode(node);
}

/// An only child leaves its part in the label to its parent. Otherwise its children, which are the continuation of
/// every node with its label, go to one of those.
void handOverLabel(NodeId node, NodeId rule)
{
    const NodeId parent = parentOf(node);
    const bool onlyChild = isFirstChild(node) && !youngerSibling(node) && kindOf(parent) != NodeKind::RootEntry;
    if (onlyChild && !labelOf(parent))
        setLabelUndo(parent, labelOf(node));
    else if (firstChild(node))
        attachByLabel(node);
    else if (onlyChild)
        replaceLabel(rule, labelOf(parent), labelOf(node));
}

/// Makes a subtree the target's only child. What followed the target now follows the subtree's end.
void linkBelow(NodeId node, NodeId endLeaf, NodeId target)
{
    moveLabel(node, endLeaf, target);
    adoptChildren(endLeaf, target);
    linkDetached(node, target, RelCode::FirstChild);
}

/// Puts a subtree in the target's place, and the target behind the subtree's end.
void linkAbove(NodeId node, NodeId endLeaf, NodeId target)
{
    moveLabel(node, endLeaf, isFirstChild(target) ? parentOf(target) : olderSibling(target));
    linkDetached(node, target, RelCode::Before);
    hangNode(target);
    linkDetached(target, endLeaf, RelCode::FirstChild);
}

} // namespace

NodeId detachNode(NodeId node)
{
    if (!isLinked(node))
        return node;
    const NodeId rule = findRuleNode(node);
    if (labelOf(node))
        handOverLabel(node, rule);
    spliceOut(node);
    if (rule != node)
        pruneLabels(rule);
    return rule;
}

void detachUnlabelled(NodeId node)
{
    if (isLinked(node) && labelOf(node) == 0)
        spliceOut(node);
    else
        detachNode(node);
}

void linkNode(NodeId node, NodeId target, RelCode relation)
{
    if (node == target)
        return;
    detachNode(node);
    linkDetached(node, target, relation);
}

NodeId moveSubtree(NodeId node, NodeId target, RelCode relation)
{
    if (!node || isInSubtree(target, node))
        return noNode;
    const NodeId endLeaf = relabelSubtree(node, markRuleLabels(target));
    hangNode(node);
    if (!target || relation == RelCode::None)
        return endLeaf;

    const bool besideTarget = relation == RelCode::Before || relation == RelCode::After;
    if (relation == RelCode::OnlyChild || relation == RelCode::Replace)
        linkBelow(node, endLeaf, target);
    else if (relation == RelCode::Parent)
        linkAbove(node, endLeaf, target);
    else
        linkDetached(node, target, relation);
    if (relation == RelCode::Replace)
        detachNode(target);

    // Inside another rule, only the body of a rule makes sense.
    if (typeOf(node) == ElemType::Rule && !(besideTarget && typeOf(target) == ElemType::Rule))
        detachNode(node);
    return endLeaf;
}

} // namespace tavrik
