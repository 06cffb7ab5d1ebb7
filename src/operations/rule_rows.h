#pragma once

// The rule heads of the current diagram that commands work on.

#include "elements/element.h"

#include <functional>
#include <vector>

namespace tavrik {

/// The heads of the current display level's named rules; with `marks`, those that carry one of these flags.
std::vector<int> ruleHeadRows(Flags<ElemFlag> marks = {});

/// The picked rules or, while nothing is picked, the element `otherwise`.
std::vector<int> pickedRules(int otherwise);

/// The first selected rule of a subtype in the current display level; 0 when there is none.
int selectedRule(int subtype);

/// Calls `action` with the row of each of `rows`' nodes, for actions that expand the venue and so move the rows.
void forEachRow(const std::vector<int>& rows, const std::function<void(int)>& action);

inline bool isRuleOfSubtype(const Element& element, int subtype)
{
    return element.is(ElemType::Rule) && element.subtype == subtype;
}

} // namespace tavrik
