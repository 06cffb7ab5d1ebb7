#include "elements/documents.h"

#include "elements/tree_edit.h"
#include "platform/check.h"

#include <algorithm>

namespace tavrik {

namespace {

/// Releases a document's tree and makes every slot forget it.
void freeDocument(NodeId entry)
{
    for (DocSlot& slot : docSlots) {
        if (slot.rootEntry == entry) {
            slot.rootEntry = 0;
            slot.levelLast.clear();
            slot.journal.clear();
        }
    }
    freeSubtree(entry);
}

/// The history of a live document names its nodes, so it goes with them.
void dropLiveHistory(NodeId entry)
{
    if (liveDocSlot >= 0 && documentRoot(liveDocSlot) == entry)
        docSlot(liveDocSlot).journal.clear();
}

bool isLastOfItsSiblings(NodeId node)
{
    return isNode(node) && !youngerSibling(node) && (isFirstChild(node) || olderSibling(node));
}

} // namespace

void removeUserSlot(int slot)
{
    std::move(docSlots.begin() + slot + 1, docSlots.begin() + docSlotCount, docSlots.begin() + slot);
    docSlot(--docSlotCount) = DocSlot();
    if (liveDocSlot == slot)
        liveDocSlot = -1;
    else if (liveDocSlot > slot && liveDocSlot <= docSlotCount)
        --liveDocSlot;
}

DocSlot& docSlot(int slot)
{
    check(slot >= 0 && slot < docSlotCapacity, "the document slot exists");
    return docSlots[static_cast<size_t>(slot)];
}

NodeId initDocSlot(int slot, std::string_view name, std::string_view path)
{
    DocSlot& document = docSlot(slot);
    // Either argument may be a view of the slot's own text.
    std::tie(document.name, document.path) = std::pair(std::string(name), std::string(path));
    document.pageWidth = pageWidth;
    document.scrollX = document.scrollY = document.builtRule = 0;
    if (const NodeId older = findDocument(document.name)) {
        dropLiveHistory(older);
        freeDocument(older);
    }
    buildSlot = slot;
    static std::uint64_t treesGiven = 0;
    document.treeNumber = ++treesGiven;
    return addRootEntry(document.name);
}

NodeId addRootEntry(std::string_view name)
{
    DocSlot& document = docSlot(buildSlot);
    document.levelLast.clear();
    return document.rootEntry = insertNamed(name, lastSibling(storeRoot), RelCode::After, NodeKind::RootEntry);
}

NodeId addDocNode(std::string_view line, int level, NodeKind kind)
{
    DocSlot& document = docSlot(buildSlot);
    std::vector<NodeId>& last = document.levelLast;
    const size_t depth = std::min(static_cast<size_t>(std::max(level, 0)), last.size());
    const NodeId node = depth < last.size() && isLastOfItsSiblings(last[depth])
                            ? insertNamed(line, last[depth], RelCode::After, kind)
                            : appendChild(depth == 0 ? document.rootEntry : last[depth - 1], line, kind);
    last.resize(depth);
    last.push_back(node);
    return node;
}

NodeId findDocument(std::string_view name)
{
    for (const NodeId entry : siblingsFrom(youngerSibling(storeRoot)))
        if (lineOf(entry) == name)
            return entry;
    return 0;
}

NodeId documentRoot(int slot)
{
    if (slot < 0 || slot >= docSlotCapacity)
        return 0;
    const DocSlot& document = docSlot(slot);
    if (isNode(document.rootEntry) && kindOf(document.rootEntry) == NodeKind::RootEntry)
        return document.rootEntry;
    return document.name.empty() ? 0 : findDocument(document.name);
}

NodeId findByKind(std::string_view prefix, NodeKind kind, NodeId start)
{
    for (const NodeId node : siblingsFrom(start))
        if (kindOf(node) == kind && lineOf(node).starts_with(prefix))
            return node;
    return 0;
}

bool deleteDoc(std::string_view name)
{
    const NodeId entry = findDocument(name);
    if (!entry)
        return false;
    dropLiveHistory(entry);
    for (int slot = firstDocTab; slot < docSlotCount; ++slot) {
        if (slotName(slot) == name) {
            removeUserSlot(slot);
            break;
        }
    }
    freeDocument(entry);
    return true;
}

} // namespace tavrik
