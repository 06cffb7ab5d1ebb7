/*
 * Sets the Marked flag on the rows of a node's subtree or on those reached through pass and fail
 * links, and clears it over a run of rows up to the next entry.
 */
#include "elements/reduce.h"

#include "elements/element_rows.h"
#include "elements/tree.h"

#include <unordered_set>

namespace tavrik {

namespace {

void storeMark(int row, bool marked)
{
    elem(row).flags.set(ElemFlag::Marked, marked);
    putElem(row);
}

} // namespace

void markDependents(int row, int end)
{
    const std::vector<NodeId> nodes = subtreeNodes(elem(row).nodeAddress);
    const std::unordered_set<NodeId> dependents(nodes.begin(), nodes.end());
    storeMark(row, true);
    for (int other = row + 1; other < end; ++other)
        if (dependents.contains(elem(other).nodeAddress))
            storeMark(other, true);
}

void markReachable(int row, int end)
{
    storeMark(row, true);
    const int floor = elem(row).level;
    std::unordered_set<int> visited;
    for (std::vector<int> pending{elem(row).pass}; !pending.empty();) {
        const int next = pending.back();
        pending.pop_back();
        Element& element = elem(next);
        // The level test keeps the walk deeper than the starting row, and `visited` ends it when
        // links loop back.
        if (!isElemRow(next) || next >= end || element.level <= floor || !visited.insert(next).second)
            continue;
        element.flags.set(ElemFlag::Marked);
        pending.insert(pending.end(), {element.fail, element.pass});
    }
}

int unmarkRun(int row)
{
    const int end = levelEnd.at(static_cast<size_t>(curLevel));
    // The first row is cleared untested, since it may itself be an entry, which would stop the
    // loop at once.
    do
        storeMark(row++, false);
    while (row < end && !elem(row).routeFlags.has(RouteFlag::Entry));
    return row;
}

} // namespace tavrik
