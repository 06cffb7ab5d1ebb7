#pragma once

#include "elements/journal.h"
#include "elements/tree.h"
#include "platform/text.h"

#include <array>
#include <cstdint>
#include <functional>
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

    /// The root entry of the document, 0 when the slot holds none.
    NodeId root() const;

    /// Appends a root entry and makes it this document's.
    NodeId addRootEntry(std::string_view entryName);
    /// Appends a node to the document: level 0 is a top-level node, level n goes under the last node of level n - 1.
    NodeId addNode(std::string_view line, int level, NodeKind kind = NodeKind::Element);
};

/// Names one slot of the open documents, or none.
class DocSlotId {
public:
    constexpr DocSlotId() = default;
    constexpr explicit DocSlotId(int index) : index_(index) {}

    constexpr int index() const { return index_; }
    constexpr auto operator<=>(const DocSlotId&) const = default;
    constexpr DocSlotId operator+(int offset) const { return DocSlotId(index_ + offset); }
    constexpr DocSlotId operator-(int offset) const { return DocSlotId(index_ - offset); }
    constexpr int operator-(DocSlotId other) const { return index_ - other.index_; }
    constexpr DocSlotId& operator++()
    {
        ++index_;
        return *this;
    }
    constexpr DocSlotId operator++(int)
    {
        const DocSlotId before = *this;
        ++index_;
        return before;
    }
    constexpr DocSlotId& operator--()
    {
        --index_;
        return *this;
    }

private:
    int index_ = -1;
};

/// No slot: the live document once it was deleted.
constexpr DocSlotId noDocSlot{};

constexpr int docSlotCapacity = 64;
/// User documents take the slots from `Documents::firstTab` up to here; the slots above have fixed roles.
constexpr DocSlotId webPageDocSlot{19};
constexpr DocSlotId policyDocSlot{20};
constexpr DocSlotId actorDocSlot{21};
constexpr DocSlotId indexDocSlot{22};
constexpr DocSlotId dependDocSlot{23};
constexpr DocSlotId mapsDocSlot{24};
constexpr DocSlotId webLinksDocSlot{27};
constexpr DocSlotId textHistoryDocSlot{29};
constexpr DocSlotId addressHistoryDocSlot{30};

/// The documents open in the workbench, each in a slot that owns its undo journal, with the slots that the diagram
/// canvas shows and whose history Undo and Redo step.
struct Documents {
    std::array<DocSlot, docSlotCapacity> slots;
    /// The user documents are the slots from here up to `userEnd`.
    DocSlotId firstTab{0};
    DocSlotId userEnd{0};
    /// The document shown in the diagram canvas.
    DocSlotId shown{0};
    /// The one that the diagram tabs showed last, to which the canvas returns from Mimic, Depend, Maps and Policy.
    DocSlotId lastTab{0};
    /// The document that the diagram canvas switched to last, whose history Undo and Redo step; none after it was
    /// deleted.
    DocSlotId live{0};
    /// The layout width of the current document, which new documents start with.
    int pageWidth = unwrappedPageWidth;
    /// Asks before a load replaces the tree of the policy, the Mimic or the Maps that the user has changed; false
    /// keeps it. The frame installs it.
    std::function<bool(DocSlotId slot)> confirmReplace;
    /// The folders and filters of the Maps tree, with their levels, as it was built or its index last saved: what the
    /// index keeps of it, so that a change that only saving the index keeps is told.
    std::string mapsIndexEntries;

    /// A checked slot.
    DocSlot& slot(DocSlotId id);
    const DocSlot& slot(DocSlotId id) const;
    DocSlot& current() { return slot(shown); }
    const std::string& name(DocSlotId id) const { return slot(id).name; }
    /// The history of the live document; none once that was deleted.
    EditJournal* journal() { return live != noDocSlot ? &slot(live).journal : nullptr; }
    /// Whether the tree numbered so is still open in some slot, so that node numbers remembered from it still mean
    /// its nodes.
    bool treeIsOpen(std::uint64_t tree) const;
    /// The root entry of the document in a slot, 0 when it holds none.
    NodeId root(DocSlotId id) const;

    /// Starts an empty document in a slot. An older tree of that name is released; no slot moves. Returns the root
    /// entry, to which the readers add the document's nodes.
    NodeId init(DocSlotId id, std::string_view name, std::string_view path);
    /// The same for a document that is held outside the slots while it is read.
    NodeId init(DocSlot& document, std::string_view name, std::string_view path);

    /// Removes a user slot; the later ones move down by one, and `live` follows its document, or is none when it was
    /// that one. The slots of fixed roles stay where they are.
    void removeUserSlot(DocSlotId id);
    /// Releases the document of exactly that name; false when there is none. When it is a user document, the later
    /// slots move down by one, and `live` follows its document. The caller chooses the new `shown`.
    bool remove(std::string_view name);

private:
    void freeDocument(NodeId entry);
    void dropLiveHistory(NodeId entry);

    std::uint64_t treesGiven_ = 0;
};

/// The root entry of exactly that name, 0 when none.
NodeId findDocument(std::string_view name);
/// The first node from `start` on, along its siblings, that is of the kind and whose text begins with `prefix`.
NodeId findByKind(std::string_view prefix, NodeKind kind = NodeKind::RootEntry, NodeId start = storeRoot);

} // namespace tavrik
