#include "elements/reduce.h"

#include "elements/attr_line.h"
#include "elements/journal.h"
#include "elements/labels.h"
#include "elements/messages.h"

#include <algorithm>
#include <set>

namespace tavrik {

namespace {

/// The alternatives of a rule that begin by calling it.
std::vector<NodeId> recursiveCalls(NodeId rule)
{
    std::vector<NodeId> calls;
    for (const NodeId child : children(rule))
        if (typeOf(child) == ElemType::Call && titleOf(child) == titleOf(rule))
            calls.push_back(child);
    return calls;
}

/// What may follow a node: its children and those of every other carrier of its label.
std::vector<NodeId> followersOf(NodeId node, const LabelCarriers& carriers)
{
    const auto shared = carriers.find(labelOf(node));
    std::vector<NodeId> followers;
    for (const NodeId holder : shared == carriers.end() ? std::vector{node} : shared->second)
        for (const NodeId child : children(holder))
            followers.push_back(child);
    return followers;
}

std::set<NodeId> reachableFrom(std::vector<NodeId> pending, const LabelCarriers& carriers)
{
    std::set<NodeId> reached;
    while (!pending.empty()) {
        const NodeId node = pending.back();
        pending.pop_back();
        if (reached.insert(node).second)
            std::ranges::copy(followersOf(node, carriers), std::back_inserter(pending));
    }
    return reached;
}

/// The part of a rule that does not need its recursive call.
struct BaseCases {
    std::set<NodeId> nodes;
    std::vector<NodeId> ends; ///< where they finish, in preorder
};

BaseCases baseCasesOf(NodeId rule, NodeId call)
{
    const LabelCarriers carriers = labelCarriers(rule);
    std::vector<NodeId> alternatives = followersOf(rule, carriers);
    std::erase(alternatives, call);
    BaseCases base{reachableFrom(alternatives, carriers), {}};
    for (const WalkStep step : subtree(rule))
        if (base.nodes.contains(step.node) && typeOf(step.node) != ElemType::Jump &&
            followersOf(step.node, carriers).empty())
            base.ends.push_back(step.node);
    return base;
}

/// A copy of the call with all that follows it, even where that hangs under another alternative.
NodeId copyOfTail(NodeId rule, NodeId call)
{
    const NodeId copy = copySubtree(call);
    const LabelCarriers carriers = labelCarriers(rule);
    for (const WalkStep step : subtree(copy)) {
        const int label = labelOf(step.node);
        if (!label || !followersOf(step.node, labelCarriers(copy)).empty())
            continue;
        for (const NodeId follower : followersOf(step.node, carriers))
            linkDetached(copySubtree(follower), firstChild(step.node) ? lastChild(step.node) : step.node,
                         firstChild(step.node) ? RelCode::After : RelCode::FirstChild);
    }
    relabelSubtree(copy, markRuleLabels(rule));
    return copy;
}

/// Where a tail can finish: its nodes that nothing follows.
std::vector<NodeId> endsOf(NodeId tail)
{
    const LabelCarriers carriers = labelCarriers(tail);
    std::vector<NodeId> ends;
    for (const WalkStep step : subtree(tail))
        if (step.node != tail && typeOf(step.node) != ElemType::Jump && followersOf(step.node, carriers).empty())
            ends.push_back(step.node);
    return ends;
}

/// Rewrites "R = base | R tail" as "R = base { tail }", in the form that the reader gives "{ tail }": after the base,
/// a fork of a jump, the tail and the empty alternative, where the ends of the tail carry the jump's label and so
/// come back to it.
void foldCall(NodeId rule, NodeId call)
{
    const BaseCases base = baseCasesOf(rule, call);
    if (base.ends.empty())
        return;
    const NodeId tail = copyOfTail(rule, call);
    for (const NodeId node : subtreeNodes(call))
        if (!base.nodes.contains(node))
            detachNode(node);
    if (!firstChild(tail))
        return;

    const NodeId loopEnd = base.ends.back();
    const std::vector<NodeId> tailEnds = endsOf(tail);
    // the ends of the base meet where the loop begins
    const int join = ensureLabel(loopEnd);
    for (const NodeId end : base.ends)
        setLabelUndo(end, join);
    adoptChildren(loopEnd, tail);
    const int loop = newLabel(rule);
    for (const NodeId end : tailEnds) {
        if (const int own = labelOf(end); own != 0 && own != loop)
            replaceLabel(loopEnd, own, loop);
        else
            setLabelUndo(end, loop);
    }
    newLinkNode(ElemType::Succeed, 0, lastChild(loopEnd), RelCode::After);
    newLinkNode(ElemType::Jump, loop, loopEnd, RelCode::FirstChild);
    pruneLabels(rule);
}

} // namespace

void foldRecursion(int row, const RuleHooks& hooks)
{
    const NodeId rule = isElemRow(row) ? elem(row).nodeAddress : noNode;
    const std::vector<NodeId> calls = recursiveCalls(rule);
    if (calls.size() > 1)
        return printOut("!This rule must first be reduced.\n");
    if (!calls.empty()) {
        const UndoBracket bracket(hooks.journal);
        foldCall(rule, calls.front());
    }
    hooks.expand();
}

} // namespace tavrik
