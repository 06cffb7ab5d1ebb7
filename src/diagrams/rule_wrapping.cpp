#include "diagrams/router.h"
#include "shell/canvas_geometry.h"

namespace tavrik {
namespace {

constexpr int maxWrapPasses = 63;
/// A last element no wider than this is not worth a row of its own.
constexpr int narrowLeaf = 40;
/// With more wraps than this, counted over all passes, the body also starts on a row of its own.
constexpr int fewWraps = 2;

/// Gives the pass number to the parent of each element that ends beyond `width`, measured from the start of its row.
bool markOverflowingParents(const RuleSpan& rule, int width, int pass)
{
    std::vector<int> rowStart(static_cast<std::size_t>(rule.end - rule.head));
    bool changed = false;
    bool forced = elem(rule.head).flags.has(ElemFlag::Wrap);
    for (int row = rule.head + 1; row < rule.end; ++row) {
        const Element& element = elem(row);
        Element& parent = elem(element.localParent);
        const bool startsRow = parent.lane != 0 && parent.lane < pass;
        const int start = startsRow ? element.x : rowStart[std::max(element.localParent - rule.head, 0)];
        rowStart[row - rule.head] = start;

        const bool overflows =
            element.x + element.width > start + width && (element.pass > 0 || element.width > narrowLeaf);
        if ((overflows || forced) && parent.lane == 0) {
            parent.lane = pass;
            changed = true;
        }
        forced = element.flags.has(ElemFlag::Wrap);
    }
    return changed;
}

/// What follows a new wrap moves left, so the next pass judges it afresh. Returns the number of wraps that stay.
int keepOutermostWraps(const RuleSpan& rule, int pass)
{
    int wraps = 0;
    int newWrapLevel = -1;
    for (int row = rule.head; row < rule.end; ++row) {
        Element& element = elem(row);
        if (element.level <= newWrapLevel)
            newWrapLevel = -1;
        if (element.lane == pass && newWrapLevel >= 0)
            element.lane = 0;
        else if (element.lane == pass)
            newWrapLevel = element.level;
        wraps += element.lane != 0 ? 1 : 0;
    }
    return wraps;
}

/// Moves what follows a row, with its alternatives, to a lane of the next row.
bool breakAfter(int row)
{
    int next = elem(row).pass;
    if (next > 0 && elem(next).is(ElemType::Jump) && elem(next).join == elem(elem(row).localParent).join)
        next = elem(next).pass;
    if (next <= 0)
        return false;
    elem(next).routeFlags.set(RouteFlag::LinkElbow, !elem(next).flags.has(ElemFlag::Hidden));
    for (; next > 0; next = elem(next).fail)
        elem(next).routeFlags.set(RouteFlag::OnLane);
    return true;
}

} // namespace

bool wrapRule(const RuleSpan& rule, int width)
{
    elem(rule.head).lane = 0;
    int wraps = 0;
    for (int pass = 1; pass <= maxWrapPasses && markOverflowingParents(rule, width, pass); ++pass)
        wraps += keepOutermostWraps(rule, pass);
    if (wraps > fewWraps)
        breakAfter(rule.head);

    bool wrapped = false;
    for (int row = rule.head; row < rule.end; ++row) {
        if (elem(row).lane != 0)
            wrapped |= breakAfter(row);
    }
    return wrapped;
}

} // namespace tavrik
