#include "automata/page_queries.h"

#include "automata/value_text.h"
#include "diagrams/doc_loaders.h"
#include "elements/attr_line.h"
#include "elements/char_class.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/find_path.h"
#include "elements/messages.h"
#include "elements/slot_table.h"
#include "elements/symbols.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "shell/folders.h"
#include "shell/shell.h"

#include <fmt/format.h>

#include <set>
#include <unordered_set>

namespace tavrik {
namespace {

/// The querySlot of an element that has just loaded a page.
constexpr int pageLoaded = 0x10000;
constexpr int hexadecimal = 16;

bool isWebAddress(std::string_view text)
{
    return text.starts_with("http://") || text.starts_with("https://");
}

/// The file that "_:name" or a path with a drive letter means.
std::optional<std::string> resolveLocalPath(std::string_view text)
{
    if (text.starts_with("_:"))
        return joinPath(folders().szPath, normalPath(expandPathText(text.substr(2))));
    if (text.size() > 1 && text[1] == ':' && hasClass(text[0], CharClass::Letter))
        return normalPath(expandPathText(text));
    return std::nullopt;
}

/// Releases the page, and takes its nodes out of the running queries.
void releasePage(RuleRun& run)
{
    const NodeId root = documents().root(webPageDocSlot);
    if (root == noNode)
        return;
    const std::vector<NodeId> nodes = subtreeNodes(root);
    const std::unordered_set<NodeId> released(nodes.begin(), nodes.end());
    for (const int slot : run.heldSlots) {
        SlotRow& list = slotRow(slot);
        for (int index = list.count() - 1; index >= list.cursor; --index)
            if (released.contains(list.node(index)))
                list.erase(index);
    }
    documents().remove(documents().name(webPageDocSlot));
    documents().slot(webPageDocSlot) = {};
    forgetReleasedPageNode(run);
}

void loadPage(RuleRun& run, const std::string& path)
{
    releasePage(run);
    // The bare path is the name of a tab that shows the same file, whose tree must stay.
    documents().init(webPageDocSlot, path + " (page)", path);
    readDocTree(webPageDocSlot);
}

/// After a failure there is no page, rather than the one fetched before.
void fetchPage(RuleRun& run, std::string_view address)
{
    const std::string path = joinPath(privateFolder(), "Vhttp.html");
    if (shell().httpGetFile(address, path))
        loadPage(run, path);
    else
        releasePage(run);
}

/// Gives an element a free slot row for its list; false when there is none.
bool takeQuerySlot(RuleRun& run, int row)
{
    for (int slot = firstQuerySlot; slot <= lastQuerySlot; ++slot) {
        if (slotRow(slot).empty() && run.heldSlots.insert(slot).second) {
            slotRow(slot).cursor = 0;
            elem(row).querySlot = slot;
            return true;
        }
    }
    return false;
}

void freeQuerySlot(RuleRun& run, int slot)
{
    clearSlot(slot);
    slotRow(slot).cursor = 0;
    run.heldSlots.erase(slot);
}

AutoResult nextQueryNode(RuleRun& run, int row)
{
    SlotRow& list = slotRow(elem(row).querySlot);
    if (list.cursor >= list.count()) {
        freeQuerySlot(run, std::exchange(elem(row).querySlot, 0));
        return AutoResult::Failed;
    }
    run.node = list.node(list.cursor++);
    run.input.reset(titleOf(run.node));
    return AutoResult::Matched;
}

} // namespace

bool namesLocalPage(std::string_view text)
{
    return resolveLocalPath(text).has_value();
}

AutoResult biSrcFile(RuleRun& run, int row, const std::string& source)
{
    if (const auto path = resolveLocalPath(source))
        loadPage(run, *path);
    else if (source.starts_with('/'))
        loadPage(run, normalPath(expandPathText(source)));
    else if (source.starts_with("(/"))
        loadPage(run, normalPath(expandParenText(source)));
    else
        fetchPage(run, isWebAddress(source) ? source : dbLookup(source).value_or(""));
    return resultByPass(row);
}

AutoResult biXPath(RuleRun& run, int row, const std::string& text)
{
    if (elem(row).querySlot == pageLoaded) {
        elem(row).querySlot = 0;
        return AutoResult::Failed;
    }
    if (elem(row).querySlot != 0)
        return nextQueryNode(run, row);
    if (resolveLocalPath(text) || isWebAddress(text)) {
        const AutoResult result = biSrcFile(run, row, text);
        elem(row).querySlot = result == AutoResult::Matched ? pageLoaded : 0;
        return result;
    }
    if (!takeQuerySlot(run, row))
        return AutoResult::Failed;
    if (!text.starts_with('/'))
        findPath(SlotContent::Nodes, "/vqztset/" + text + "/*", elem(row).querySlot);
    else if (documents().root(webPageDocSlot) != noNode)
        findPath(SlotContent::Nodes, "/" + documents().name(webPageDocSlot) + text, elem(row).querySlot);
    return nextQueryNode(run, row);
}

AutoResult storeQueryEntry(RuleRun& run, int row, const std::string& name)
{
    if (elem(row).querySlot == 0) {
        if (!takeQuerySlot(run, row))
            return AutoResult::Failed;
        dbStoreField(name, fmt::format("{:x}", elem(row).querySlot));
    }
    slotRow(elem(row).querySlot).append(static_cast<Word>(leadingInt(dbLookup("qentry").value_or(""), hexadecimal)));
    return resultByPass(row);
}

void endQueries(RuleRun& run)
{
    while (!run.heldSlots.empty())
        freeQuerySlot(run, *run.heldSlots.begin());
    for (int row = firstDocumentRow; row < levelEnd[curLevel]; ++row)
        elem(row).querySlot = 0;
}

bool isDocumentNode(NodeId node)
{
    for (DocSlotId slot{0}; node != noNode && slot.index() < docSlotCapacity; ++slot)
        if (const NodeId root = documents().root(slot))
            for (const WalkStep step : descendants(root))
                if (step.node == node)
                    return true;
    return false;
}

void forgetReleasedPageNode(RuleRun& run)
{
    if (!isDocumentNode(run.node))
        run.node = noNode;
}

} // namespace tavrik
