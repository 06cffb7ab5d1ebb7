#include "elements/documents.h"

#include "elements/tree_edit.h"
#include "platform/check.h"

#include <algorithm>

namespace tavrik {

namespace {

bool isLastOfItsSiblings(NodeId node)
{
    return isNode(node) && !youngerSibling(node) && (isFirstChild(node) || olderSibling(node));
}

} // namespace

NodeId DocSlot::addRootEntry(std::string_view entryName)
{
    levelLast.clear();
    return rootEntry = insertNamed(entryName, lastSibling(storeRoot), RelCode::After, NodeKind::RootEntry);
}

NodeId DocSlot::addNode(std::string_view line, int level, NodeKind kind)
{
    std::vector<NodeId>& last = levelLast;
    const size_t depth = std::min(static_cast<size_t>(std::max(level, 0)), last.size());
    const NodeId node = depth < last.size() && isLastOfItsSiblings(last[depth])
                            ? insertNamed(line, last[depth], RelCode::After, kind)
                            : appendChild(depth == 0 ? rootEntry : last[depth - 1], line, kind);
    last.resize(depth);
    last.push_back(node);
    return node;
}

/// Releases a document's tree and makes every slot forget it.
void Documents::freeDocument(NodeId entry)
{
    for (DocSlot& each : slots) {
        if (each.rootEntry == entry) {
            each.rootEntry = noNode;
            each.levelLast.clear();
            each.journal.clear();
        }
    }
    freeSubtree(entry);
}

/// The history of a live document names its nodes, so it goes with them.
void Documents::dropLiveHistory(NodeId entry)
{
    if (live != noDocSlot && root(live) == entry)
        slot(live).journal.clear();
}

void Documents::removeUserSlot(DocSlotId id)
{
    const auto at = [this](DocSlotId each) { return slots.begin() + each.index(); };
    std::move(at(id + 1), at(userEnd), at(id));
    slot(--userEnd) = DocSlot();
    if (live == id)
        live = noDocSlot;
    else if (live > id && live <= userEnd)
        --live;
}

DocSlot& Documents::slot(DocSlotId id)
{
    check(id.index() >= 0 && id.index() < docSlotCapacity, "the document slot exists");
    return slots[static_cast<size_t>(id.index())];
}

const DocSlot& Documents::slot(DocSlotId id) const
{
    check(id.index() >= 0 && id.index() < docSlotCapacity, "the document slot exists");
    return slots[static_cast<size_t>(id.index())];
}

bool Documents::treeIsOpen(std::uint64_t tree) const
{
    return std::any_of(slots.begin(), slots.end(),
                       [tree](const DocSlot& each) { return each.rootEntry != noNode && each.treeNumber == tree; });
}

NodeId Documents::init(DocSlotId id, std::string_view name, std::string_view path)
{
    return init(slot(id), name, path);
}

NodeId Documents::init(DocSlot& document, std::string_view name, std::string_view path)
{
    // Either argument may be a view of the slot's own text.
    std::tie(document.name, document.path) = std::pair(std::string(name), std::string(path));
    document.pageWidth = pageWidth;
    document.scrollX = document.scrollY = document.builtRule = 0;
    if (const NodeId older = findDocument(document.name)) {
        dropLiveHistory(older);
        freeDocument(older);
    }
    document.treeNumber = ++treesGiven_;
    return document.addRootEntry(document.name);
}

NodeId findDocument(std::string_view name)
{
    for (const NodeId entry : siblingsFrom(youngerSibling(storeRoot)))
        if (lineOf(entry) == name)
            return entry;
    return noNode;
}

NodeId Documents::root(DocSlotId id) const
{
    if (id.index() < 0 || id.index() >= docSlotCapacity)
        return noNode;
    return slot(id).root();
}

NodeId DocSlot::root() const
{
    if (isNode(rootEntry) && kindOf(rootEntry) == NodeKind::RootEntry)
        return rootEntry;
    return name.empty() ? noNode : findDocument(name);
}

NodeId findByKind(std::string_view prefix, NodeKind kind, NodeId start)
{
    for (const NodeId node : siblingsFrom(start))
        if (kindOf(node) == kind && lineOf(node).starts_with(prefix))
            return node;
    return noNode;
}

bool Documents::remove(std::string_view name)
{
    const NodeId entry = findDocument(name);
    if (!entry)
        return false;
    dropLiveHistory(entry);
    for (DocSlotId id = firstTab; id < userEnd; ++id) {
        if (this->name(id) == name) {
            removeUserSlot(id);
            break;
        }
    }
    freeDocument(entry);
    return true;
}

} // namespace tavrik
