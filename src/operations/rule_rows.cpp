/*
 * Finds the rule rows that a command works on and runs actions over them. Rows are positions in
 * the element table and hold only until it is rearranged, so forEachRow goes by nodes instead.
 */
#include "operations/rule_rows.h"

#include "elements/element_rows.h"
#include "panels/rule_index.h"
#include "shell/interaction.h"
#include "shell/shell.h"

namespace tavrik {

std::vector<int> ruleHeadRows(Flags<ElemFlag> marks)
{
    std::vector<int> rows;
    for (const RuleIndexEntry& entry : ruleIndex) {
        const Element& head = elem(entry.elem);
        if (entry.elem >= levelFirst[curLevel] && head.routeFlags.has(RouteFlag::Entry) &&
            (!marks.any() || head.flags.has(marks)))
            rows.push_back(entry.elem);
    }
    return rows;
}

// A pick list without a matching rule head gives an empty result; `otherwise` does not step in
// then, and an `otherwise` of 0 means no element.
std::vector<int> pickedRules(int otherwise)
{
    Interaction& interaction = shell().interaction();
    if (!interaction.pickList.empty())
        return ruleHeadRows(ElemFlag::Picked);
    return otherwise ? std::vector{otherwise} : std::vector<int>();
}

int selectedRule(int subtype)
{
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row)
        if (isRuleOfSubtype(elem(row), subtype) && elem(row).flags.has(ElemFlag::Selected))
            return row;
    return 0;
}

void forEachRow(const std::vector<int>& rows, const std::function<void(int)>& action)
{
    std::vector<NodeId> nodes;
    for (int row : rows)
        nodes.push_back(elem(row).nodeAddress);
    // The nodes were collected before the first action because an action may move the rows. A node
    // that has no row by now is skipped.
    for (NodeId node : nodes)
        if (const int row = rowOfNode(node))
            action(row);
}

} // namespace tavrik
