/*
 * Lays out the rules of the current level one after another, giving each its rows and the library
 * slots that begin in it. For each rule the flags of an earlier run are cleared, labelled branches
 * are marked and the lanes are routed, with a second routing if the rule had to be wrapped. Bar
 * positions live in the shared libSlots, so they are zeroed before any rule is routed.
 */
#include "diagrams/router.h"

#include "elements/documents.h"
#include "elements/element_rows.h"
#include "panels/lib_slots.h"
#include "shell/canvas_geometry.h"
#include "shell/shell.h"

#include <algorithm>
#include <numeric>

namespace tavrik {
namespace {

/// The slots in use, ordered by their first row so that each rule finds its own without a scan.
class SlotIndex {
public:
    // Slot 0 is left out. The clamp keeps a slot count of 0 from turning into a huge unsigned
    // size.
    SlotIndex() : slots_(static_cast<std::size_t>(std::max(libSlotCount - 1, 0)))
    {
        std::iota(slots_.begin(), slots_.end(), 1);
        std::ranges::sort(slots_, {}, firstRow);
    }

    std::vector<int> within(int head, int end) const
    {
        // Takes the slots whose first row lies from head up to, but not including, end. The search
        // reads libSlots anew, so first rows must keep the order they had when the index was
        // sorted.
        std::vector<int> found(std::ranges::lower_bound(slots_, head, {}, firstRow),
                               std::ranges::lower_bound(slots_, end, {}, firstRow));
        std::erase_if(found, [head](int slot) { return libSlots[slot].last < head; });
        // Back from row order to slot order.
        std::ranges::sort(found);
        return found;
    }

private:
    static int firstRow(int slot) { return libSlots[slot].first; }

    std::vector<int> slots_;
};

void resetBody(const RuleSpan& rule)
{
    // markLabelledBranches depends on this: a Visited flag left standing would keep it from
    // entering a row.
    for (int row = rule.head + 1; row < rule.end; ++row) {
        Element& element = elem(row);
        element.routeFlags.clear(
            {RouteFlag::Visited, RouteFlag::OnLane, RouteFlag::KeepsRow, RouteFlag::LinkElbow, RouteFlag::BranchEnd});
        element.lane = 0;
    }
}

/// Flags the branches that carry automaton state numbers, whose labels need room above the row. Branches that rejoin
/// share their continuation, which is entered only once.
void markLabelledBranches(int head)
{
    const int headLevel = elem(head).level;
    std::vector<int> path;
    int branch = head;
    const auto reach = [&](Element& element) {
        element.routeFlags.set(RouteFlag::Visited);
        if (element.routeWork != 0)
            elem(branch).routeFlags.set(RouteFlag::BranchEnd);
    };

    // Follows pass links first and keeps the rows behind it on a stack. If row 2 passes to 3 and
    // fails to 5, row 3 is walked to its end, then row 2 is popped and 5 starts a new branch.
    for (int row = head;;) {
        if (const int pass = elem(row).pass; pass > 0) {
            Element& next = elem(pass);
            const bool seen = next.routeFlags.has(RouteFlag::Visited);
            // A row already seen still flags the branch that rejoins at it, unless it is a jump.
            if (!seen || !next.is(ElemType::Jump))
                reach(next);
            if (!seen) {
                path.push_back(std::exchange(row, pass));
                continue;
            }
        }
        while (elem(row).fail <= 0 && !path.empty()) {
            row = path.back();
            path.pop_back();
        }
        row = elem(row).fail;
        // A fail link that leads out to the head's level or above ends the walk.
        if (row <= 0 || elem(row).level <= headLevel)
            return;
        branch = row;
        reach(elem(row));
    }
}

void routeRule(const RuleSpan& rule)
{
    resetBody(rule);
    markLabelledBranches(rule.head);
    routeRuleLanes(rule);

    const bool ownWidth = elem(rule.head).flags.has(ElemFlag::Wrap);
    if (!wrapRule(rule, ownWidth ? documents().pageWidth : documents().current().pageWidth))
        return;
    // The second routing has to start from bars at 0, as the first did.
    for (const int slot : rule.slots)
        libSlots[slot].barX = 0;
    routeRuleLanes(rule);
}

bool isRouted(const Element& head)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    return !head.flags.has(ElemFlag::Hidden) && (geometry.panelsAsRules || !head.is(ElemType::Frame));
}

} // namespace

void autoRoute()
{
    for (int slot = 1; slot < libSlotCount; ++slot)
        libSlots[slot].barX = 0;

    const SlotIndex slots;
    const int first = levelFirst[curLevel];
    const int end = levelEnd[curLevel];
    for (int head = first, next = first; head < end; head = next) {
        // The rule ends before the next row of level 0: levels 0, 1, 2, 0 from row 10 on give rows
        // 10 to 12, with next at 13.
        for (next = head + 1; next < end && elem(next).level > 0;)
            ++next;
        elem(head).x = 0;
        if (next > head + 1 && isRouted(elem(head)))
            routeRule({head, next, slots.within(head, next)});
    }

    // Runs after the routing because it copies the x of each fork's first row.
    for (int slot = libSlotsBuilt; slot < libSlotCount; ++slot) {
        if (LibSlot& fork = libSlots[slot]; fork.labelId == 0)
            fork.barX = elem(fork.first).x;
    }
}

} // namespace tavrik
