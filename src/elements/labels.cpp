/*
 * Hands out, shares and clears the label numbers that tie nodes of a rule tree together. newLabel,
 * pruneLabels and attachByLabel first climb from a node to its rule or topmost shown ancestor,
 * then walk down from there to find the nodes that carry labels. Label changes to existing nodes
 * go through setLabelUndo, so they join the undo step that the caller has open.
 */
#include "elements/labels.h"

#include "elements/attr_line.h"
#include "elements/journal.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"

namespace tavrik {

namespace {

/// The parent of a node; 0 for what the diagram shows as a top-level element.
NodeId shownParent(NodeId node)
{
    const NodeId parent = parentOf(node);
    return kindOf(parent) == NodeKind::RootEntry || typeOf(parent) == ElemType::None ? noNode : parent;
}

} // namespace

int lowestFreeNumber(const LabelSet& taken)
{
    for (size_t number = 1; number < taken.size(); ++number)
        if (!taken.test(number))
            return static_cast<int>(number);
    return 0;
}

LabelCarriers labelCarriers(NodeId root)
{
    LabelCarriers carriers;
    for (const WalkStep step : subtree(root))
        if (const int label = labelOf(step.node))
            carriers[label].push_back(step.node);
    return carriers;
}

NodeId findRuleNode(NodeId node)
{
    // The climb stops before `node` could become noNode: at a Rule, or where shownParent gives
    // none.
    for (NodeId parent = noNode; typeOf(node) != ElemType::Rule && (parent = shownParent(node));)
        node = parent;
    return node;
}

LabelSet markRuleLabels(NodeId node)
{
    LabelSet taken;
    while (const NodeId parent = shownParent(node))
        node = parent;
    for (const auto& [label, nodes] : labelCarriers(node))
        taken.set(static_cast<size_t>(label));
    return taken;
}

int newLabel(NodeId node)
{
    const LabelSet taken = markRuleLabels(node);
    // With nextLabel at 7 and 8 unused here, 8 is returned and the counter moves on; with 8 taken,
    // the lowest gap is used and the counter stays at 7.
    if (nextLabel < labelMask && !taken.test(static_cast<size_t>(nextLabel + 1)))
        return ++nextLabel;
    const int label = lowestFreeNumber(taken);
    if (label == 0)
        printOut("!This rule has no label number left.\n");
    return label;
}

int ensureLabel(NodeId node)
{
    if (!labelOf(node))
        setLabelUndo(node, newLabel(node));
    return labelOf(node);
}

NodeId pruneLabels(NodeId node)
{
    const NodeId rule = findRuleNode(node);
    for (const auto& [label, nodes] : labelCarriers(rule))
        if (nodes.size() == 1)
            setLabelUndo(nodes.front(), 0);
    return rule;
}

NodeId relabelSubtree(NodeId node, LabelSet taken)
{
    const bool isLoose = !isFirstChild(node) && !olderSibling(node);
    // The carriers are collected before the first write, so a number just given is not mistaken
    // for an old label. With 1 and 2 taken, labels 1 and 5 become 3 and 4.
    for (const auto& [label, nodes] : labelCarriers(node)) {
        // The root of a fresh copy has left the other carriers of its label behind.
        const int number = isLoose && nodes == std::vector{node} ? 0 : lowestFreeNumber(taken);
        // A 0 sets only bit 0, which lowestFreeNumber does not read.
        taken.set(static_cast<size_t>(number));
        for (const NodeId carrier : nodes)
            setLabelUndo(carrier, number);
    }
    NodeId lastLeaf = noNode;
    NodeId lastOpenLeaf = noNode;
    for (const WalkStep step : subtree(node)) {
        if (firstChild(step.node))
            continue;
        lastLeaf = step.node;
        lastOpenLeaf = labelOf(lastLeaf) ? lastOpenLeaf : lastLeaf;
    }
    return lastOpenLeaf ? lastOpenLeaf : lastLeaf;
}

void replaceLabel(NodeId root, int label, int replacement)
{
    for (const WalkStep step : subtree(root))
        if (label != 0 && labelOf(step.node) == label)
            setLabelUndo(step.node, replacement);
}

void moveLabel(NodeId root, NodeId to, NodeId from)
{
    const int label = labelOf(from);
    if (!label || to == from)
        return;
    // If `to` carries 3 and `from` 5, the 3s under `root` become 5 first, so the old partners of
    // `to` stay tied to it.
    replaceLabel(root, labelOf(to), label);
    setLabelUndo(to, label);
    setLabelUndo(from, 0);
}

bool attachByLabel(NodeId node)
{
    const int label = labelOf(node);
    for (TreeWalk walk = subtree(findRuleNode(node)); label && walk.node(); walk.stepTree()) {
        const NodeId candidate = walk.node();
        if (candidate == node) {
            // Leaves below `node` are passed over, because adopting its children there would hang
            // the tree under itself.
            walk.skipChildren();
        } else if (!firstChild(candidate) && labelOf(candidate) == label && typeOf(candidate) != ElemType::Jump) {
            adoptChildren(candidate, node);
            return true;
        }
    }
    return false;
}

NodeId newLinkNode(ElemType type, int label, NodeId target, RelCode relation)
{
    const NodeKind kind = kindOf(target) == NodeKind::RootEntry ? NodeKind::Element : kindOf(target);
    const NodeId node = newTextNode(AttrLine(RlValues{.type = type, .label = label}, "").str(), kind);
    linkDetached(node, target, relation);
    return node;
}

} // namespace tavrik
