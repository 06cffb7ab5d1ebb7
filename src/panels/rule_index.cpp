#include "panels/rule_index.h"

#include "elements/element.h"
#include "elements/element_rows.h"

#include <unordered_map>
#include <utility>

namespace tavrik {
namespace {

/// A cache of the newest linked entry of each name, emptied with the index. It spares a document of many rules the
/// walks along the chains.
std::unordered_map<std::string, int> entryByName;

} // namespace

std::string ruleName(const RuleIndexEntry& entry)
{
    const std::string title = elemTitle(entry.elem);
    return title.substr(std::min<std::size_t>(entry.nameOffset, title.size()));
}

int findRuleHead(std::string_view name)
{
    const auto found = entryByName.find(std::string(name));
    return found == entryByName.end() ? 0 : ruleIndex.at(found->second).elem;
}

void restartRuleIndex(bool relinkKept)
{
    ruleIndex.resize(ruleIndexBase);
    ruleHeads.fill(0);
    entryByName.clear();
    for (int entry = 1; relinkKept && entry < ruleIndexBase; ++entry)
        linkRuleEntry(entry, ruleName(ruleIndex[entry]));
}

int addRuleEntry(int row)
{
    ruleIndex.push_back({.elem = row, .nameOffset = elem(row).nameOffset});
    return ruleIndexCount() - 1;
}

int linkRuleEntry(int entry, const std::string& name)
{
    const unsigned char initial = name.empty() ? 0 : name.front();
    ruleIndex.at(entry).next = std::exchange(ruleHeads[initial], entry);
    return name.empty() ? 0 : std::exchange(entryByName[name], entry);
}

} // namespace tavrik
