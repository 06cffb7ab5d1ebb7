#include "automata/page_texts.h"

#include "automata/page_queries.h"
#include "elements/attr_line.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/messages.h"
#include "elements/slot_table.h"
#include "elements/symbols.h"
#include "platform/text.h"
#include "shell/settings.h"

#include <algorithm>

namespace tavrik {
namespace {

constexpr std::string_view addressMark = "^~";

/// The node after another in document order; 0 at the document's end.
NodeId nextPageNode(NodeId node)
{
    if (const NodeId child = node != noNode ? firstChild(node) : noNode)
        return child;
    for (; node != noNode && kindOf(node) != NodeKind::RootEntry; node = parentOf(node))
        if (const NodeId sibling = youngerSibling(node))
            return sibling;
    return noNode;
}

bool isTag(NodeId node, std::string_view name)
{
    return typeOf(node) == ElemType::Tag && equalsNoCase(nodeTitle(lineOf(node)), name);
}

/// The text of a text node, ended by one blank; empty for any other node.
std::string wordsOf(NodeId node)
{
    return typeOf(node) == ElemType::Data ? std::string(trimRight(titleOf(node), " ")) + " " : "";
}

std::string wordsBelow(NodeId node)
{
    std::string words;
    for (const WalkStep step : subtree(node))
        words += wordsOf(step.node);
    return words;
}

/// The words of the next text of the page, where the run's node moves to.
std::optional<std::string> takeNextText(NodeId& at)
{
    for (NodeId node = nextPageNode(at); node != noNode; node = nextPageNode(node))
        if (typeOf(node) == ElemType::Data)
            return wordsOf(at = node);
    return std::nullopt;
}

/// A row that holds a table gives way to that table's rows.
std::optional<std::string> takeRowWith(NodeId& at, std::string_view wanted)
{
    for (NodeId node = nextPageNode(at); node != noNode; node = nextPageNode(node)) {
        if (!isTag(node, "tr"))
            continue;
        const std::vector<NodeId> row = subtreeNodes(node);
        if (std::any_of(row.begin() + 1, row.end(), [](NodeId inner) { return isTag(inner, "tr"); }))
            continue;
        if (std::string words = wordsBelow(node); contains(words, wanted)) {
            at = row.back();
            return words;
        }
    }
    return std::nullopt;
}

std::optional<std::string> markedAddress(std::string_view text)
{
    const std::size_t mark = text.find(addressMark);
    if (mark == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(mark + addressMark.size());
    return std::string(text.begin(), std::ranges::find_if(text, [](unsigned char c) { return c < ' '; }));
}

void handToFormula(RuleRun& run, int row)
{
    setTextRegister("_value", run.input.rest());
    runElementFormula(run, row);
}

bool isExcluded(std::string_view address)
{
    const auto isNamed = [address](Word entry) { return contains(address, titleOf(NodeId::fromWord(entry))); };
    return std::ranges::any_of(slotRow(anchorExclusionSlot).words(), isNamed) ||
           (!settings().searchEngineDomain.empty() && contains(address, settings().searchEngineDomain));
}

} // namespace

AutoResult biAttribute(RuleRun& run, int row, const std::string& name)
{
    if (run.node == noNode)
        return AutoResult::Failed;
    run.input.write(getMarkupAttr(rawAttrOf(run.node, "id"), trimRight(name, "= ")).value_or(""));
    handToFormula(run, row);
    return resultByPass(row);
}

AutoResult biText(RuleRun& run, int row, const std::string& wanted)
{
    const auto text = wanted.empty() ? takeNextText(run.node) : takeRowWith(run.node, wanted);
    run.input.write(text.value_or(""));
    if (!text)
        return AutoResult::Failed;
    handToFormula(run, row);
    return resultByPass(row);
}

AutoResult biMatch(RuleRun& run, int row, const std::string& name)
{
    const std::string link = dbLookup(name).value_or("");
    AutoResult result = AutoResult::Failed;
    if (!contains(link, settings().marketplaceDomain)) {
        run.input.rewind();
    } else if (const auto address = markedAddress(link)) {
        run.input.write(*address);
        if (settings().debugMode)
            printLinef("Debug: raw: %s", *address);
        result = resultByPass(row);
    }
    handToFormula(run, row);
    return result;
}

AutoResult biAnchor(RuleRun& run, int row, const std::string&)
{
    const auto address = run.node != noNode ? getMarkupAttr(rawAttrOf(run.node, "id"), "href") : std::nullopt;
    if (!address || isExcluded(*address))
        return resultByPass(row);
    std::string following;
    for (NodeId node = nextPageNode(run.node); node != noNode && !isTag(node, "a"); node = nextPageNode(node))
        following += wordsOf(node);
    setTextRegister(elemTitle(fixedRow::overlayBox),
                    fmt::format("{}{}{}\n{}", wordsBelow(run.node), addressMark, *address, following));
    return resultByPass(row);
}

AutoResult biGetUrl(RuleRun& run, int row, const std::string& name)
{
    const auto address = run.node != noNode ? markedAddress(titleOf(run.node)) : std::nullopt;
    if (!address)
        return AutoResult::Failed;
    run.input.write(*address);
    dbStoreField(name, *address);
    dbStoreField("curnode", fmt::format("{:x}", run.node.word()));
    return resultByPass(row);
}

AutoResult biAttach(RuleRun& run, int row, const std::string&)
{
    constexpr int hexadecimal = 16;
    const std::string text = dbLookup("lastm").value_or("");
    printLinef("!attach: [%s]", text);
    run.node = NodeId::fromWord(static_cast<Word>(leadingInt(dbLookup("curnode").value_or(""), hexadecimal)));
    forgetReleasedPageNode(run);
    if (run.node == noNode || titleOf(run.node).empty())
        return AutoResult::Failed;
    setAttr(run.node, "cp", text);
    return resultByPass(row);
}

} // namespace tavrik
