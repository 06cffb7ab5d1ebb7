#pragma once

#include <vector>

/// The horizontal half of the layout: the x of every element, the bars of forks and joins, and where rules wrap.
namespace tavrik {

/// Routes every rule of the current display level. The widths must have been measured.
void autoRoute();

/// The rows of one rule and the slots of `libSlots` that lie within it, in slot order.
struct RuleSpan {
    int head = 0;
    int end = 0;
    std::vector<int> slots;
};

/// Places the elements and bars of one rule, again and again until every branch reaches its join bar.
void routeRuleLanes(const RuleSpan& rule);

/// Marks the elements with which a placed rule must start a new row to fit `width`. False when it fits as it is.
bool wrapRule(const RuleSpan& rule, int width);

} // namespace tavrik
