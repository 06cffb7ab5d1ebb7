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
    int nameOffset = 0; ///< Where the name begins in the element's id text.
};

inline std::vector<RuleIndexEntry> ruleIndex;
/// First entry of each chain, by the first byte of the name.
inline std::array<int, 256> ruleHeads{};
/// The entries below this belong to display levels 0 to 2 and outlive an expansion of level 3.
inline int ruleIndexBase = 0;

inline int ruleIndexCount()
{
    return static_cast<int>(ruleIndex.size());
}

/// The id text of an entry's element, from its name on.
std::string ruleName(const RuleIndexEntry& entry);

/// The row of the last defined rule head with that name; 0 when there is none.
int findRuleHead(std::string_view name);

} // namespace tavrik
