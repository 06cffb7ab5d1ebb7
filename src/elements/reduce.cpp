#include "elements/reduce.h"

#include "elements/attr_line.h"
#include "elements/journal.h"
#include "elements/labels.h"

#include <algorithm>
#include <fmt/format.h>

namespace tavrik {

namespace {

/// Everything in a node's line that bears on what it matches or does, apart from its label.
std::string meaningOf(NodeId node)
{
    const AttrLine line = parseNodeAttrs(node);
    RlValues values = line.rl();
    values.undo = values.label = 0;
    values.flags.clear({ElemFlag::TopLevel, ElemFlag::Hidden, ElemFlag::Folded, ElemFlag::Selected, ElemFlag::Picked,
                        ElemFlag::PickedWithBranch, ElemFlag::Marked, ElemFlag::Found});
    std::string meaning = formatRl(values);
    for (const std::string_view name : {"id", "cp", "im", "sy", "dt"})
        meaning.append(1, '\0').append(line.text(name));
    return meaning;
}

bool areEqual(NodeId a, NodeId b)
{
    return meaningOf(a) == meaningOf(b);
}

bool areEqualTrees(NodeId a, NodeId b)
{
    TreeWalk left = subtree(a);
    TreeWalk right = subtree(b);
    for (; left.node() && right.node(); left.stepTree(), right.stepTree())
        if (left.level() != right.level() || labelOf(left.node()) != labelOf(right.node()) ||
            !areEqual(left.node(), right.node()))
            return false;
    return left.node() == right.node();
}

bool isJump(NodeId node)
{
    return typeOf(node) == ElemType::Jump;
}

/// A jump among the alternatives makes them a loop, which is never taken apart.
bool hasJumpChild(NodeId node)
{
    for (const NodeId child : children(node))
        if (isJump(child))
            return true;
    return false;
}

bool isPlainBranch(NodeId node)
{
    return firstChild(node) && !labelOf(node);
}

void moveAfter(NodeId node, NodeId target)
{
    hangNode(node);
    linkDetached(node, target, RelCode::After);
}

/// Turns a labelled leaf into a branch that ends in the label, so that it can be merged.
void pushLabelDown(NodeId leaf)
{
    newLinkNode(ElemType::Succeed, labelOf(leaf), leaf, RelCode::FirstChild);
    setLabelUndo(leaf, 0);
}

/// Brings equal alternatives side by side.
void factorSiblings(NodeId parent)
{
    for (NodeId node = firstChild(parent); node; node = youngerSibling(node)) {
        if (hasJumpChild(node) || typeOf(node) == ElemType::Succeed || isJump(node))
            continue;
        const std::string meaning = meaningOf(node);
        for (const NodeId other : siblingsFrom(youngerSibling(node))) {
            if (meaningOf(other) != meaning || hasJumpChild(other))
                continue;
            if (!firstChild(node) && labelOf(node) && !labelOf(other))
                pushLabelDown(node);
            else if (!firstChild(other) && labelOf(other) && !labelOf(node))
                pushLabelDown(other);
            if (isPlainBranch(node) && isPlainBranch(other)) {
                moveAfter(other, node);
                node = other;
            }
        }
    }
}

/// Drops a later repetition of the first alternative.
void dropDuplicateSibling(NodeId parent)
{
    NodeId kept = firstChild(parent);
    for (const NodeId other : siblingsFrom(youngerSibling(kept))) {
        if (!areEqualTrees(kept, other))
            continue;
        if (other != youngerSibling(kept))
            return hangNode(other);
        kept = other;
    }
}

/// Folds equal neighbours into one node that has the children of both.
void mergeEqualSiblings(NodeId parent)
{
    for (NodeId node = firstChild(parent); node;) {
        NodeId other = youngerSibling(node);
        while (hasJumpChild(other))
            other = youngerSibling(other);
        if (isPlainBranch(node) && isPlainBranch(other) && !hasJumpChild(node) && !isJump(other) &&
            areEqual(node, other)) {
            adoptChildren(node, other);
            hangNode(other);
        } else {
            node = youngerSibling(node);
        }
    }
}

/// The empty alternative is tried last.
void succeedLast(NodeId parent)
{
    const NodeId last = lastChild(parent);
    if (typeOf(last) == ElemType::Succeed)
        return;
    for (const NodeId child : children(parent))
        if (typeOf(child) == ElemType::Succeed)
            return moveAfter(child, last);
}

void reduceFork(NodeId parent, Flags<ReduceFlag> flags)
{
    if (!youngerSibling(firstChild(parent)) || flags.has(ReduceFlag::NoMerging))
        return;
    const bool factoring = !flags.has(ReduceFlag::NoFactoring);
    if (factoring) {
        factorSiblings(parent);
        dropDuplicateSibling(parent);
    }
    mergeEqualSiblings(parent);
    if (factoring)
        succeedLast(parent);
}

/// Hangs each shared continuation under the last node that carries its label, so that it is drawn behind all of
/// them. Returns whether anything moved.
bool moveContinuationsLast(NodeId rule)
{
    bool moved = false;
    for (const auto& [label, carriers] : labelCarriers(rule)) {
        if (std::ranges::any_of(carriers, isJump))
            continue;
        const NodeId last = carriers.back();
        for (const NodeId holder : carriers) {
            if (firstChild(holder) && labelOf(firstChild(holder)) != label && !isInSubtree(last, holder)) {
                adoptChildren(last, holder);
                moved = true;
            }
        }
    }
    return moved;
}

} // namespace

void dropIdleSucceeds(NodeId rule)
{
    // Once one detach has made the labels consistent, a node without a label leaves them so, and the rule need not
    // be walked for each of thousands of nodes.
    bool consistent = false;
    for (const NodeId node : subtreeNodes(rule)) {
        const bool onlyChild = isFirstChild(node) && !youngerSibling(node);
        if (typeOf(node) != ElemType::Succeed || !isPlainBranch(node) || !(onlyChild || !hasJumpChild(node)))
            continue;
        if (consistent)
            detachUnlabelled(node);
        else
            detachNode(node);
        consistent = true;
    }
}

void reduceRule(int row, Flags<ReduceFlag> flags, const RuleHooks& hooks)
{
    const NodeId rule = elem(row).nodeAddress;
    if (!isElemRow(row) || !isNode(rule))
        return;
    if (hooks.showNotice)
        hooks.showNotice(fmt::format("Thinking... {}", row));
    const UndoBracket bracket(hooks.journal);
    if (flags.has(ReduceFlag::IncludeHead) && elem(row).routeFlags.has(RouteFlag::ForkOpener))
        reduceFork(parentOf(rule), flags);
    // The walk descends into the children as the rewrite leaves them.
    for (const WalkStep step : subtree(rule))
        reduceFork(step.node, flags);
    dropIdleSucceeds(rule);
    // Each round settles at least one label, unless the labels chase each other in a circle.
    for (size_t rounds = labelCarriers(rule).size(); rounds > 0 && moveContinuationsLast(rule);)
        --rounds;
    hooks.expand();
}

} // namespace tavrik
