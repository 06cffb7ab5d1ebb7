#include "panels/structure_links.h"

#include "elements/attr_line.h"
#include "elements/char_class.h"
#include "elements/documents.h"
#include "elements/element.h"
#include "elements/element_rows.h"
#include "elements/scan.h"
#include "elements/tree.h"
#include "panels/lib_slots.h"
#include "panels/rule_index.h"
#include "panels/statement_names.h"
#include "platform/text.h"
#include "shell/shell.h"

#include <unordered_map>
#include <utility>

namespace tavrik {
namespace {

struct Rows {
    int first;
    int end;
};

bool isLabelled(int row)
{
    return elem(row).routeFlags.has(RouteFlag::Labelled);
}

// Calls

/// Older files spell a succeed ".else" and a jump ".repeat".
void dropKeywordTitle(int row, std::string_view keyword)
{
    if (getElemId(row) != keyword)
        return;
    setElemId(row, {});
    setAttr(elem(row).nodeAddress, "id", {});
}

bool mayCall(const Element& element)
{
    constexpr ElemType callers[] = {ElemType::Call, ElemType::Place, ElemType::Transition, ElemType::Operator,
                                    ElemType::Function};
    constexpr int inertSubtypes[] = {1, 2, 3, 9};
    return std::ranges::count(callers, element.kind()) != 0 &&
           std::ranges::count(inertSubtypes, element.subtype) == 0 && !element.routeFlags.has(RouteFlag::BuiltinCall);
}

void resolveCall(int row)
{
    const std::string title = elemTitle(row);
    const auto statement = splitStatement(title, row);
    const std::string_view name = statement ? leadingName(statement->name) : std::string_view();
    if (name.empty())
        return;
    Element& call = elem(row);
    // A rule whose name holds blanks, as a grammar's "first name", is called by the whole title rather than by its
    // first word with the others as arguments.
    if (!statement->rest.empty()) {
        const std::string_view whole = trimRight(std::string_view(title).substr(call.nameOffset));
        if (const int rule = findRuleHead(whole); rule != 0) {
            call.targetRule = rule;
            call.argOffset = 0;
            call.routeFlags.clear(RouteFlag::BuiltinCall);
            return;
        }
    }
    const int builtin = findBuiltin(name);
    call.targetRule = builtin != 0 ? builtin : findRuleHead(name);
    call.routeFlags.set(RouteFlag::BuiltinCall, builtin != 0);
    if (name == "_ws")
        call.routeFlags.set(RouteFlag::Whitespace);
}

void resolveCalls(Rows rows)
{
    for (int row = rows.first; row < rows.end; ++row) {
        if (elem(row).is(ElemType::Succeed))
            dropKeywordTitle(row, ".else");
        else if (elem(row).is(ElemType::Jump))
            dropKeywordTitle(row, ".repeat");
        else if (mayCall(elem(row)))
            resolveCall(row);
    }
}

// Parents and slots

/// The children of a label's first carrier stand for those of every carrier.
void findParents(Rows rows)
{
    std::vector<int> ancestors;
    for (int row = rows.first; row < rows.end; ++row) {
        Element& element = elem(row);
        while (!ancestors.empty() && elem(ancestors.back()).level >= element.level)
            ancestors.pop_back();
        if (!ancestors.empty()) {
            const int parent = element.localParent = ancestors.back();
            element.groupParent = isLabelled(parent) ? libSlots[elem(parent).join].elem : parent;
        }
        ancestors.push_back(row);
    }
}

/// A group parent gets a fork slot at its second child.
bool findForks(Rows rows)
{
    constexpr int oneChild = -1;
    std::vector<int> forkUnder(rows.end, 0);
    for (int row = rows.first; row < rows.end; ++row) {
        const int parent = elem(row).groupParent;
        int& fork = forkUnder[parent];
        if (parent == 0 || fork > 0)
            continue;
        fork = fork == oneChild ? libSlotCount : oneChild;
        if (fork > 0 && !nextLibSlot())
            return false;
    }
    for (int row = rows.first; row < rows.end; ++row)
        elem(row).fork = std::max(forkUnder[elem(row).groupParent], 0);
    return true;
}

void extendSlot(int slot, int row)
{
    LibSlot& span = libSlots[slot];
    if (span.first == 0)
        span.first = row;
    span.last = row;
}

void findSlotSpans(Rows rows)
{
    for (int row = rows.first; row < rows.end; ++row)
        for (const int slot : {elem(row).fork, elem(row).join})
            if (slot > 0)
                extendSlot(slot, row);
}

/// Top-level declarations of a markup document that follow each other share a slot.
bool findControlRuns(int end)
{
    constexpr ElemType controls[] = {ElemType::CData, ElemType::Instruction, ElemType::XmlComment, ElemType::Doctype};
    const auto closeRun = [] { return libSlots[libSlotCount].first == 0 || nextLibSlot(); };
    for (int row = firstDocumentRow; row < end; ++row) {
        if (elem(row).level != 0)
            continue;
        if (std::ranges::count(controls, elem(row).kind()) != 0)
            extendSlot(libSlotCount, row);
        else if (!closeRun())
            return false;
    }
    return closeRun();
}

void markEnds(Rows rows)
{
    for (int row = rows.first; row < rows.end; ++row) {
        Element& element = elem(row);
        const bool last = row + 1 == rows.end;
        const bool goesOn = isLabelled(row) || element.is(ElemType::Jump) || elem(row + 1).level == element.level + 1;
        element.routeFlags.set(RouteFlag::Leaf, last || !goesOn);
        element.routeFlags.set(RouteFlag::RuleEnd, last || elem(row + 1).level == 0);
        if (element.is(ElemType::PanelGroup))
            putElem(row);
    }
}

// Pass and fail

/// An element passes to its first child; the carriers of a label all pass to the first child that any of them has.
void linkPasses(Rows rule)
{
    std::unordered_map<int, int> continuation;
    for (int row = rule.first; row + 1 < rule.end; ++row) {
        if (elem(row + 1).level != elem(row).level + 1)
            continue;
        elem(row).pass = row + 1;
        if (isLabelled(row))
            continuation.try_emplace(elem(row).join, row + 1);
    }
    for (int row = rule.first + 1; row < rule.end; ++row) {
        if (const auto next = continuation.find(elem(row).join); next != continuation.end()) {
            elem(row).pass = next->second;
            setUpLink(elem(row).nodeAddress, elem(next->second).nodeAddress);
        }
    }
}

/// What shares a jump's label loops back to the jump.
void linkLoops(Rows rule)
{
    std::unordered_map<int, int> jumpOfSlot;
    for (int row = rule.first; row < rule.end; ++row)
        if (elem(row).is(ElemType::Jump) && isLabelled(row))
            jumpOfSlot[elem(row).join] = row;
    for (int row = rule.first; row < rule.end; ++row)
        if (const auto jump = jumpOfSlot.find(elem(row).join);
            jump != jumpOfSlot.end() && !elem(row).is(ElemType::Jump))
            elem(row).pass = jump->second;
}

void markOpenEnd(Rows rule)
{
    for (int row = rule.end - 1; row > rule.first; --row) {
        if (elem(row).pass == 0 && !elem(row).is(ElemType::Jump)) {
            elem(row).routeFlags.set(RouteFlag::OpenEnd);
            return;
        }
    }
}

void linkAlternatives(Rows rule)
{
    std::unordered_map<int, int> previousBranch;
    for (int row = rule.first + 1; row < rule.end; ++row)
        if (const int fork = elem(row).fork; fork != 0)
            if (const int previous = std::exchange(previousBranch[fork], row); previous != 0)
                elem(previous).fail = row;
}

void markReturnArcs(Rows rule)
{
    for (int row = rule.first + 1; row < rule.end; ++row) {
        Element& arc = elem(row);
        const Element& before = elem(arc.groupParent);
        if (arc.is(ElemType::Arc) && before.is(ElemType::Arc) && !before.routeFlags.has(RouteFlag::ReturnArc))
            arc.routeFlags.set(RouteFlag::ReturnArc);
    }
}

void linkRules(Rows rows)
{
    for (int head = rows.first; head < rows.end;) {
        const int end = ruleEnd(head);
        const Rows rule{head, end > head && end < rows.end ? end : rows.end};
        elem(head).fail = rule.end < rows.end ? rule.end : 0;
        linkPasses(rule);
        if (!elem(head).is(ElemType::Tag))
            linkLoops(rule);
        markOpenEnd(rule);
        linkAlternatives(rule);
        markReturnArcs(rule);
        head = rule.end;
    }
}

// Routing bits

/// Whether an element of the type stands in the chain of alternatives that starts at `row`.
bool alternativesHold(int row, ElemType type)
{
    while (row > 0 && !elem(row).is(type))
        row = elem(row).fail;
    return row > 0;
}

void markForks(Rows rows)
{
    std::unordered_map<int, bool> levelOpen;
    for (int row = rows.first; row < rows.end; ++row) {
        Element& element = elem(row);
        bool& open = levelOpen[element.level];
        if (const LibSlot& fork = libSlots[element.fork]; element.fork != 0 && (row == fork.first || row == fork.last))
            open = row == fork.first;
        element.routeFlags.set(RouteFlag::InFork, open);
    }
}

void markJoins(Rows rows)
{
    for (int row = rows.first; row < rows.end; ++row) {
        Element& element = elem(row);
        if (!isLabelled(row))
            continue;
        LibSlot& join = libSlots[element.join];
        if (element.is(ElemType::Jump) && alternativesHold(element.pass, ElemType::Place))
            join.placeJump = true;
        else if (row != join.first && (row != join.last || element.pass > row))
            element.routeFlags.set(RouteFlag::ContinuesElsewhere);
    }
}

void markLiteralsBeforeScans(Rows rows)
{
    std::unordered_map<int, bool> scanUnder;
    for (int row = rows.first; row < rows.end; ++row) {
        Element& literal = elem(row);
        if (!literal.is(ElemType::Literal) || literal.groupParent == 0)
            continue;
        const auto [known, isNew] = scanUnder.try_emplace(literal.groupParent);
        if (const int opener = elem(literal.groupParent).pass; isNew && opener != 0)
            known->second = alternativesHold(elem(opener).fail, ElemType::Scan);
        literal.routeFlags.set(RouteFlag::BeforeScan, known->second);
    }
}

bool chainsLinks(const Element& head)
{
    constexpr int unchainedSubtypeBits = 0x42;
    return !head.is(ElemType::Rule) && !head.is(ElemType::Database) && (head.subtype & unchainedSubtypeBits) == 0;
}

void markLinksAndOpeners(Rows rows)
{
    for (int row = rows.first; row < rows.end; ++row) {
        Element& element = elem(row);
        if (element.is(ElemType::Url) && element.pass != 0 && elem(element.pass).is(ElemType::Url) &&
            chainsLinks(elem(element.ruleHead)))
            element.routeFlags.set(RouteFlag::LinkToLink);
        const int opener = element.groupParent != 0 ? elem(element.groupParent).pass : 0;
        if (opener != 0 && elem(opener).fork != 0)
            elem(opener).routeFlags.set(RouteFlag::ForkOpener);
    }
}

/// The image word of a document's last data row is the size of the matrix that the document carries.
void noteMatrixSize(Rows rows)
{
    for (int row = rows.first + 1; row < rows.end; ++row) {
        if (elem(row).is(ElemType::DataRow)) {
            documents().current().rows = elem(row).image >> itemBits;
            documents().current().columns = elem(row).image & itemMask;
        }
    }
}

} // namespace

bool linkStructure()
{
    const Rows rows{levelFirst[curLevel], levelEnd[curLevel]};
    libSlotsBuilt = libSlotCount;
    resolveCalls(rows);
    findParents(rows);
    if (!findForks(rows))
        return false;
    findSlotSpans(rows);
    if (!findControlRuns(rows.end))
        return false;
    markEnds(rows);
    linkRules(rows);
    markForks(rows);
    markJoins(rows);
    markLiteralsBeforeScans(rows);
    markLinksAndOpeners(rows);
    noteMatrixSize(rows);
    return true;
}

} // namespace tavrik
