#include "automata/recursion.h"

#include "elements/element_rows.h"
#include "elements/messages.h"
#include "panels/rule_index.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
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

/// The strongly connected parts of the graph in which each rule leads to the rules of its leading calls: two rules
/// are in one part when each can reach the other. Tarjan's walk, kept on a stack of its own so that a chain of any
/// length is walked in time linear in the calls.
std::unordered_map<int, int> cycleParts(const LeadingCalls& leading)
{
    struct Visit {
        int rule;
        std::size_t nextCall;
    };
    std::unordered_map<int, int> order;
    std::unordered_map<int, int> lowest;
    std::unordered_map<int, int> part;
    std::vector<int> open;
    std::unordered_set<int> isOpen;
    int counter = 0;
    int parts = 0;
    const auto callsOf = [&leading](int rule) -> const std::vector<int>* {
        const auto found = leading.find(rule);
        return found == leading.end() ? nullptr : &found->second;
    };
    const auto enter = [&](int rule, std::vector<Visit>& walk) {
        order[rule] = lowest[rule] = counter++;
        open.push_back(rule);
        isOpen.insert(rule);
        walk.push_back({rule, 0});
    };
    for (const auto& [root, rootCalls] : leading) {
        if (order.contains(root))
            continue;
        std::vector<Visit> walk;
        enter(root, walk);
        while (!walk.empty()) {
            Visit& visit = walk.back();
            const std::vector<int>* calls = callsOf(visit.rule);
            if (calls != nullptr && visit.nextCall < calls->size()) {
                const int target = calledRule((*calls)[visit.nextCall++]);
                if (!order.contains(target))
                    enter(target, walk);
                else if (isOpen.contains(target))
                    lowest[visit.rule] = std::min(lowest[visit.rule], order[target]);
                continue;
            }
            const int rule = visit.rule;
            walk.pop_back();
            if (!walk.empty())
                lowest[walk.back().rule] = std::min(lowest[walk.back().rule], lowest[rule]);
            if (lowest[rule] != order[rule])
                continue;
            for (int member = -1; member != rule;) {
                member = open.back();
                open.pop_back();
                isOpen.erase(member);
                part[member] = parts;
            }
            ++parts;
        }
    }
    return part;
}

/// Flags the calls from which a chain of leading calls comes back to their own rule: those whose rule lies in the
/// same strongly connected part as the caller's.
void flagCycles(const LeadingCalls& leading)
{
    const std::unordered_map<int, int> part = cycleParts(leading);
    for (const auto& [head, calls] : leading)
        for (const int call : calls)
            if (calledRule(call) == head || part.at(calledRule(call)) == part.at(head))
                flagRecursion(head, call);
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

/// The names of a pair, each time it differs from the pair reported last, `last`.
void reportIndirect(int called, int caller, std::pair<std::string, std::string>& last)
{
    const std::pair names(elemTitle(called), elemTitle(caller));
    if (std::exchange(last, names) != names)
        printOutf("?Indirect: [%s] contains [%s]\n", names.first, names.second);
}

/// Lists, for each pair of recursive rules that share a dependency, what substituting one into the other gives. The
/// pairs are found through the rules that each dependency list holds, so that rules that share nothing cost nothing;
/// a dense grammar has more pairs than a reader can use, and only the first of them are listed.
void reportSubstitutions(const std::vector<int>& recursiveRules, const LeadingCalls& leading)
{
    constexpr int substitutionsListed = 1000;
    printOut("    Substitution Sequence for Indirect\n");
    std::vector<std::vector<int>> dependencies;
    std::unordered_map<int, std::vector<std::size_t>> listsHolding;
    for (const int head : recursiveRules) {
        dependencies.push_back(dependenciesOf(head, leading));
        for (const int rule : dependencies.back())
            listsHolding[rule].push_back(dependencies.size() - 1);
    }

    int listed = 0;
    std::pair<std::string, std::string> lastIndirect;
    for (std::size_t outerAt = 0; outerAt < dependencies.size(); ++outerAt) {
        const std::vector<int>& outer = dependencies[outerAt];
        std::vector<std::size_t> sharing;
        for (const int rule : outer)
            sharing.insert(sharing.end(), listsHolding[rule].begin(), listsHolding[rule].end());
        std::ranges::sort(sharing);
        sharing.erase(std::unique(sharing.begin(), sharing.end()), sharing.end());
        for (const std::size_t innerAt : sharing) {
            if (innerAt == outerAt)
                continue;
            if (listed++ == substitutionsListed) {
                printOutf("    Further substitutions are left out: only the first %d are listed.\n",
                          substitutionsListed);
                return;
            }
            const std::vector<int>& inner = dependencies[innerAt];
            printOutf("    Substituting [%s] into [%s] reduces dependencies from %d to %d\n", elemTitle(inner.front()),
                      elemTitle(outer.front()), outer.size(), outer.size() - 1);
            if (std::ranges::count(outer, inner.front()) != 0)
                reportIndirect(inner.front(), outer.front(), lastIndirect);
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
