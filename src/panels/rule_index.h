#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// One named rule head of the expanded documents.
struct RuleIndexEntry {
    int elem = 0;
    int scratch = 0;    ///< Free for the automaton builder.
    int next = 0;       ///< Next entry whose name has the same first byte; 0 ends the chain.
    int nameOffset = 0; ///< Where the name begins in the element's title.
};

/// Entry 0 is a dummy.
inline std::vector<RuleIndexEntry> ruleIndex(1);
/// First entry of each chain, by the first byte of the name.
inline std::array<int, 256> ruleHeads{};
/// The entries below this belong to display levels 0 to 2 and outlive an expansion of level 3.
inline int ruleIndexBase = 1;

inline int ruleIndexCount()
{
    return static_cast<int>(ruleIndex.size());
}

/// The title of an entry's element, from its name on.
std::string ruleName(const RuleIndexEntry& entry);

/// The row of the last defined rule head with that name; 0 when there is none.
int findRuleHead(std::string_view name);

/// Drops the entries from `ruleIndexBase` on. The kept ones can be found by name again only with `relinkKept`.
void restartRuleIndex(bool relinkKept);

/// Adds the entry of a rule head and returns its index.
int addRuleEntry(int row);

/// Makes an entry findable by its name. Returns the entry that had the name until now, 0 for none.
int linkRuleEntry(int entry, const std::string& name);

} // namespace tavrik
