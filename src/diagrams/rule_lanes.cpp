#include "diagrams/router.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "panels/lib_slots.h"
#include "shell/canvas_geometry.h"

#include <algorithm>
#include <numeric>

namespace tavrik {
namespace {

constexpr int maxAttempts = 256;
/// The rows, bar pairs and bar spans that the attempts at one rule may visit in all. Branches nested thousands deep
/// make each attempt cost the square of their number, and took the window for many seconds.
constexpr std::size_t routingBudget = 16'000'000;
constexpr int firstLaneX = 20;
constexpr int lanePitch = 10;
/// Far wider than any page. Bars that keep pushing each other right, as in a chain of branches that all end at one
/// join, stop here and the router gives up, where they would otherwise grow on until the numbers overflow.
constexpr int farthestX = 1 << 24;

int clampedX(long long x)
{
    return static_cast<int>(std::clamp<long long>(x, -farthestX, farthestX));
}

bool isJoin(int slot)
{
    return slot < libSlotsBuilt;
}

/// Where the element right of this one begins, when nothing holds it back.
int rightEnd(const Element& element)
{
    return clampedX(static_cast<long long>(element.x) + element.width + elemSpacing);
}

/// The columns at the left edge in which wrapped rows begin. A wrapped fork keeps its lane down to its last branch.
class Lanes {
public:
    int xOf(int row)
    {
        for (int& fork : forks_) {
            if (fork != 0 && libSlots[fork].last < row)
                fork = 0;
        }
        const Element& element = elem(row);
        const bool opens = element.routeFlags.has(RouteFlag::ForkOpener) || element.fork == 0;
        const auto lane = std::ranges::find(forks_, opens ? 0 : element.fork);
        const int x = firstLaneX + lanePitch * static_cast<int>(lane - forks_.begin());
        if (!opens)
            return lane == forks_.end() ? firstLaneX : x;
        if (lane == forks_.end())
            forks_.push_back(element.fork);
        else
            *lane = element.fork;
        return x;
    }

private:
    std::vector<int> forks_;
};

class RuleRouter {
public:
    explicit RuleRouter(const RuleSpan& rule) : rule_(rule), joinsBeside_(rule.slots.size()) { findOverlaps(); }

    /// How many attempts the budget allows.
    int attemptsAllowed() const;

    /// True when the rule has come to rest.
    bool attempt()
    {
        placeElements();
        placeBars();
        separateBars();
        moveBarsOffChildren();
        return !updateAdvances() && !keepRowsOfTallElements();
    }

private:
    void findOverlaps();
    void placeElements();
    void placeBars();
    void separateBars();
    void moveBarsOffChildren();
    bool updateAdvances();
    bool keepRowsOfTallElements();

    const RuleSpan& rule_;
    /// For each of the rule's slots, the joins whose rows overlap its own.
    std::vector<std::vector<int>> joinsBeside_;
};

void RuleRouter::findOverlaps()
{
    const auto& slots = rule_.slots;
    std::vector<std::size_t> order(slots.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::ranges::sort(order, {}, [&](std::size_t index) { return libSlots[slots[index]].first; });

    for (auto upper = order.begin(); upper != order.end(); ++upper) {
        const int last = libSlots[slots[*upper]].last;
        for (auto lower = upper + 1; lower != order.end() && libSlots[slots[*lower]].first <= last; ++lower) {
            if (isJoin(slots[*lower]))
                joinsBeside_[*upper].push_back(slots[*lower]);
            if (isJoin(slots[*upper]))
                joinsBeside_[*lower].push_back(slots[*upper]);
        }
    }
    for (auto& joins : joinsBeside_)
        std::ranges::sort(joins);
}

int RuleRouter::attemptsAllowed() const
{
    std::size_t cost = static_cast<std::size_t>(rule_.end - rule_.head);
    for (std::size_t index = 0; index < rule_.slots.size(); ++index) {
        const LibSlot& bar = libSlots[rule_.slots[index]];
        cost += joinsBeside_[index].size() + static_cast<std::size_t>(std::max(bar.last - bar.first, 0));
    }
    return static_cast<int>(
        std::clamp<std::size_t>(routingBudget / std::max<std::size_t>(cost, 1), 1, maxAttempts - 1));
}

void RuleRouter::placeElements()
{
    Lanes lanes;
    for (int row = rule_.head + 1; row < rule_.end; ++row) {
        Element& element = elem(row);
        const Element& parent = elem(element.localParent);
        const bool staysInRow = parent.routeFlags.has(RouteFlag::KeepsRow);
        if (!staysInRow && element.routeFlags.has(RouteFlag::OnLane)) {
            element.x = lanes.xOf(row);
            continue;
        }
        element.x = clampedX(static_cast<long long>(parent.flags.has(ElemFlag::Hidden) ? parent.x : rightEnd(parent)) +
                             parent.advance);
        if (!staysInRow)
            element.routeFlags.clear(RouteFlag::LinkElbow);
    }
}

void RuleRouter::placeBars()
{
    for (int row = rule_.head; row < rule_.end; ++row) {
        const Element& element = elem(row);
        if (element.join > 0)
            libSlots[element.join].barX = std::max(libSlots[element.join].barX, rightEnd(element));
        if (element.fork > 0)
            libSlots[element.fork].barX = element.x;
    }
}

/// Only join bars can give way: a fork's bar is where its branches begin.
void RuleRouter::separateBars()
{
    for (std::size_t index = 0; index < rule_.slots.size(); ++index) {
        const int slot = rule_.slots[index];
        LibSlot& bar = libSlots[slot];
        const bool forksOffJoin = !isJoin(slot) && elem(elem(bar.first).localParent).join > 0;
        if (forksOffJoin)
            continue;
        const int x = bar.barX;
        for (const int join : joinsBeside_[index]) {
            int& otherX = libSlots[join].barX;
            if (std::abs(otherX - x) >= laneGap)
                continue;
            if (otherX >= x)
                otherX = x + laneGap;
            else if (isJoin(slot))
                bar.barX = otherX + laneGap;
            else
                otherX = x + 2 * laneGap;
        }
    }
}

/// A join bar that passes between an element and its child would look like a junction of theirs.
void RuleRouter::moveBarsOffChildren()
{
    for (const int slot : rule_.slots) {
        if (!isJoin(slot))
            break;
        LibSlot& bar = libSlots[slot];
        for (int row = bar.first + 1; row < bar.last; ++row) {
            const Element& element = elem(row);
            const Element& next = elem(row + 1);
            const bool leadsToChild = element.join <= 0 && next.fork <= 0 && next.level > element.level;
            if (leadsToChild && bar.barX >= rightEnd(element) - elemSpacing && bar.barX <= next.x + laneGap)
                bar.barX = std::min(bar.barX + laneGap, farthestX);
        }
    }
}

bool RuleRouter::updateAdvances()
{
    bool changed = false;
    for (int row = rule_.head; row < rule_.end; ++row) {
        Element& element = elem(row);
        if (element.join <= 0)
            continue;
        const int advance = clampedX(std::max(libSlots[element.join].barX - rightEnd(element), 0));
        changed |= advance > 0 && advance != element.advance;
        element.advance = advance;
    }
    return changed;
}

bool RuleRouter::keepRowsOfTallElements()
{
    bool changed = false;
    for (int row = rule_.head; row < rule_.end && !elem(row).routeFlags.has(RouteFlag::KeepsRow); ++row) {
        if (elem(row).lineCount != 0 && elem(row + 1).level < elem(row).level) {
            elem(row).routeFlags.set(RouteFlag::KeepsRow);
            changed = true;
        }
    }
    return changed;
}

} // namespace

void routeRuleLanes(const RuleSpan& rule)
{
    RuleRouter router(rule);
    for (int attempts = 0, allowed = router.attemptsAllowed(); attempts < allowed; ++attempts) {
        if (router.attempt())
            return;
    }
    printOutf("!WARNING: Auto-router timed out on Rule: [%s].\n", elemTitle(rule.head));
}

} // namespace tavrik
