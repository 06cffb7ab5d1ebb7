#pragma once

#include "elements/journal.h"
#include "elements/tree.h"
#include "platform/text.h"

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

enum class ReaderKind { None = 0, Grammar = 1, ElementFile = 2, Html = 4, PlainText = 5 };

enum class DisplayFlag : Word {
    ShrinkElements = 0x1, ///< elements are drawn without their texts
};

/// The page width that turns wrapping off.
constexpr int unwrappedPageWidth = 8000;

/// One loaded document.
struct DocSlot {
    std::string path;
    std::string name; ///< the text of its root entry: the path, or the fixed name of a special slot
    int rows = 0;     ///< the size of the matrix that the document carries
    int columns = 0;
    ReaderKind readerKind = ReaderKind::None;
    TextForm fileForm; ///< the encoding of a grammar's file, which its saves keep; its lines end in CR LF
    int scrollX = 0;
    int scrollY = 0;
    int pageWidth = unwrappedPageWidth;
    int builtRule = 0; ///< the head row of the rule last compiled into an automaton
    Flags<DisplayFlag> displayFlags;
    EditJournal journal;
    std::string fontName = "Panel";

    NodeId rootEntry = 0;
    /// Different for every tree that a slot is given, while node numbers of a freed tree come back in the next one.
    std::uint64_t treeNumber = 0;
    std::vector<NodeId> levelLast; ///< the builder's last node of each level, down to the one added last
    /// The nodes that the readers have made in it. A loader sets it to 0 first and refuses a document that is too
    /// large.
    int nodesRead = 0;
    /// Past this many nodes the readers only count them: a loader that refuses a larger document lowers it, so that a
    /// file of millions of tags is not built only to be let go.
    int readLimit = std::numeric_limits<int>::max();
};

constexpr int docSlotCapacity = 64;
/// User documents take the slots from firstDocTab up to here; the slots above have fixed roles.
constexpr int webPageDocSlot = 19;
constexpr int policyDocSlot = 20;
constexpr int actorDocSlot = 21;
constexpr int indexDocSlot = 22;
constexpr int dependDocSlot = 23;
constexpr int mapsDocSlot = 24;
constexpr int webLinksDocSlot = 27;
constexpr int textHistoryDocSlot = 29;
constexpr int addressHistoryDocSlot = 30;

inline std::array<DocSlot, docSlotCapacity> docSlots;
inline int docSlotCount = 0;
inline int firstDocTab = 0;
/// The document shown in the diagram canvas.
inline int curDocSlot = 0;
/// The one that the diagram tabs showed last, to which the canvas returns from Mimic, Depend, Maps and Policy.
inline int lastDocSlot = 0;
/// The document that the diagram canvas switched to last, whose history Undo and Redo step; -1 after it was deleted.
inline int liveDocSlot = 0;
/// The document that addDocNode and the readers add to.
inline int buildSlot = 0;
/// The layout width of the current document, which new documents start with.
inline int pageWidth = unwrappedPageWidth;

/// A checked element of docSlots.
DocSlot& docSlot(int slot);
inline DocSlot& currentDoc()
{
    return docSlot(curDocSlot);
}
/// The history of the document in liveDocSlot; none once that was deleted.
inline EditJournal* documentJournal()
{
    return liveDocSlot >= 0 ? &docSlot(liveDocSlot).journal : nullptr;
}
/// Whether the tree numbered so is still open in some slot, so that node numbers remembered from it still mean its
/// nodes.
inline bool treeIsOpen(std::uint64_t tree)
{
    for (const DocSlot& slot : docSlots)
        if (slot.rootEntry != 0 && slot.treeNumber == tree)
            return true;
    return false;
}
inline const std::string& slotName(int slot)
{
    return docSlot(slot).name;
}

/// Starts an empty document in a slot and makes it the buildSlot. An older tree of that name is released; no slot
/// moves. Returns the root entry.
NodeId initDocSlot(int slot, std::string_view name, std::string_view path);

/// Appends a root entry and makes it that of the buildSlot.
NodeId addRootEntry(std::string_view name);
/// Appends a node to the document being built: level 0 is a top-level node, level n goes under the last node of
/// level n - 1.
NodeId addDocNode(std::string_view line, int level, NodeKind kind = NodeKind::Element);

/// The root entry of exactly that name, 0 when none.
NodeId findDocument(std::string_view name);
/// The root entry of the document in a slot, 0 when it holds none.
NodeId documentRoot(int slot);
/// The first node from `start` on, along its siblings, that is of the kind and whose text begins with `prefix`.
NodeId findByKind(std::string_view prefix, NodeKind kind = NodeKind::RootEntry, NodeId start = storeRoot);

/// Removes a user slot; the later ones move down by one, and liveDocSlot follows its document, or is -1 when it was
/// that one. The slots of fixed roles stay where they are.
void removeUserSlot(int slot);

/// Releases the document of exactly that name; false when there is none. When it is a user document, the later
/// slots move down by one, and liveDocSlot follows its document. The caller chooses the new curDocSlot.
bool deleteDoc(std::string_view name);

} // namespace tavrik
