#include "automata/recursion.h"

#include "elements/element_rows.h"
#include "elements/messages.h"
#include "panels/rule_index.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>

namespace tavrik {
namespace {

/// For each rule head, the calls that its rule can begin with.
using LeadingCalls = std::map<int, std::vector<int>>;

/// The head that an element calls; 0 for a built-in, an unknown name or no call at all.
int calledRule(int row)
{
    const Element& call = elem(row);
    const bool callsRule =
        (call.is(ElemType::Call) || call.is(ElemType::Function)) && !call.routeFlags.has(RouteFlag::BuiltinCall);
    return callsRule ? std::max(call.targetRule, 0) : 0;
}

bool isRecursive(int row)
{
    return elem(row).routeFlags.has(RouteFlag::Recursive);
}

void flagRecursion(int head, int call)
{
    elem(head).routeFlags.set(RouteFlag::Recursive);
    elem(call).routeFlags.set(RouteFlag::Recursive);
}

std::vector<int> grammarRules()
{
    std::vector<int> heads;
    for (const RuleIndexEntry& entry : ruleIndex) {
        const Element& head = elem(entry.elem);
        if (entry.elem >= levelFirst[curLevel] && entry.elem < levelEnd[curLevel] && head.is(ElemType::Rule) &&
            head.subtype != ruleSubtype::testSet)
            heads.push_back(entry.elem);
    }
    return heads;
}

/// Flags a rule that calls itself right behind a leading succeed. Returns whether the rule has an empty alternative.
bool examineOptions(int head)
{
    bool matchesNothing = false;
    for (int row = head + 1, end = ruleEnd(head); row < end; ++row) {
        const Element& option = elem(row);
        if (option.level != 1 || !option.is(ElemType::Succeed))
            continue;
        matchesNothing = matchesNothing || option.pass == 0;
        for (int alternative = option.pass; alternative > 0; alternative = elem(alternative).fail)
            if (calledRule(alternative) == head)
                flagRecursion(head, option.pass);
    }
    return matchesNothing;
}

/// The calls at the top of a rule, and those behind a call of a rule that can match nothing.
std::vector<int> leadingCallsOf(int head, const std::set<int>& emptyRules)
{
    std::vector<int> calls;
    int lastLevel = 0;
    int requiredLevel = 0;
    for (int row = head + 1, end = ruleEnd(head); row < end; ++row) {
        const Element& call = elem(row);
        if (calledRule(row) == 0)
            continue;
        if (call.level < lastLevel)
            requiredLevel = 0;
        lastLevel = call.level;
        if (call.level != 1 && call.level != requiredLevel)
            continue;
        if (emptyRules.contains(calledRule(row)))
            requiredLevel = call.pass != 0 ? elem(call.pass).level : 0;
        calls.push_back(row);
    }
    return calls;
}

/// Flags the calls from which a chain of leading calls comes back to their own rule.
void flagCycles(const LeadingCalls& leading)
{
    std::map<int, std::vector<int>> callers;
    for (const auto& [head, calls] : leading)
        for (const int call : calls)
            callers[calledRule(call)].push_back(head);

    for (const auto& [head, calls] : leading) {
        std::unordered_set<int> leadHere{head};
        for (std::vector<int> pending{head}; !pending.empty();) {
            const int rule = pending.back();
            pending.pop_back();
            for (const int caller : callers[rule])
                if (leadHere.insert(caller).second)
                    pending.push_back(caller);
        }
        for (const int call : calls)
            if (leadHere.contains(calledRule(call)))
                flagRecursion(head, call);
    }
}

/// A recursive rule itself, then the recursive rule of each of its leading calls.
std::vector<int> dependenciesOf(int head, const LeadingCalls& leading)
{
    std::vector<int> rules{head};
    if (const auto calls = leading.find(head); calls != leading.end())
        for (const int call : calls->second)
            if (isRecursive(calledRule(call)))
                rules.push_back(calledRule(call));
    return rules;
}

void reportIndirect(int called, int caller)
{
    static std::pair<std::string, std::string> lastIndirectPair;
    const std::pair names(elemTitle(called), elemTitle(caller));
    if (std::exchange(lastIndirectPair, names) != names)
        printOutf("?Indirect: [%s] contains [%s]\n", names.first, names.second);
}

void reportSubstitutions(const std::vector<int>& recursiveRules, const LeadingCalls& leading)
{
    printOut("    Substitution Sequence for Indirect\n");
    std::vector<std::vector<int>> dependencies;
    for (const int head : recursiveRules)
        dependencies.push_back(dependenciesOf(head, leading));

    for (const std::vector<int>& outer : dependencies) {
        for (const std::vector<int>& inner : dependencies) {
            if (&outer == &inner || std::ranges::find_first_of(outer, inner) == outer.end())
                continue;
            printOutf("    Substituting [%s] into [%s] reduces dependencies from %d to %d\n", elemTitle(inner.front()),
                      elemTitle(outer.front()), outer.size(), outer.size() - 1);
            if (std::ranges::count(outer, inner.front()) != 0)
                reportIndirect(inner.front(), outer.front());
        }
    }
}

} // namespace

bool testRecursion()
{
    printOut("..Testing for Direct and Indirect Recursion\n");
    const std::vector<int> heads = grammarRules();
    std::set<int> emptyRules;
    for (const int head : heads)
        if (examineOptions(head))
            emptyRules.insert(head);
    LeadingCalls leading;
    for (const int head : heads)
        leading[head] = leadingCallsOf(head, emptyRules);
    flagCycles(leading);

    std::vector<int> recursiveRules;
    for (const RuleIndexEntry& entry : ruleIndex) {
        if (entry.elem != 0 && isRecursive(entry.elem)) {
            recursiveRules.push_back(entry.elem);
            printOutf("    Rule with Recursion [%s]\n", elemTitle(entry.elem));
        }
    }
    if (recursiveRules.empty()) {
        printOut("    None Found\n");
        return false;
    }
    reportSubstitutions(recursiveRules, leading);
    return true;
}

} // namespace tavrik
