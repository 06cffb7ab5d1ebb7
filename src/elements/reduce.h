#pragma once

#include "elements/journal.h"
#include "elements/types.h"
#include "platform/flags.h"

#include <functional>
#include <string>

namespace tavrik {

/// What the rule transformations need of the floors above. Neither may take input while it runs.
struct RuleHooks {
    std::function<void()> expand;                       ///< brings the element rows up to date with the tree
    std::function<void(const std::string&)> showNotice; ///< may be empty
    EditJournal* journal = nullptr;                     ///< takes the change as one step; none keeps no history
};

enum class ReduceFlag : Word {
    NoFactoring = 0x1,
    NoMerging = 0x2, ///< and no factoring either
    IncludeHead = 0x10,
};

/// Brings the rule whose head is `row` into a simpler, equivalent shape, as one undo step, and expands it again.
void reduceRule(int row, Flags<ReduceFlag> flags, const RuleHooks& hooks);
/// Turns a rule that calls itself into a loop, as one undo step, and expands it again.
void foldRecursion(int row, const RuleHooks& hooks);

/// Detaches the succeed nodes of a rule that carry no label and guard no jump.
void dropIdleSucceeds(NodeId rule);

/// Marks `row` and the rows before `end` that show its descendants, and writes them back.
void markDependents(int row, int end);
/// Marks `row` and what its pass and fail links reach below its level. Only `row` is written back.
void markReachable(int row, int end);
/// Clears the marks from `row` up to the next rule, and returns the row at which that begins.
int unmarkRun(int row);

} // namespace tavrik
