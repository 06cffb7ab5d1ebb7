#pragma once

#include "elements/node_store.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The top four bits of a node's data word.
enum class NodeKind : Word {
    Element = 0,
    Markup = 4,     ///< read from foreign XML or HTML, and written back as that markup
    ProgramRow = 4, ///< in a dataset: a row that holds a cell program
    RootEntry = 7,  ///< the node that a document hangs under; its text is the document's name
};

/// The places of a node's four words.
namespace node_word {
constexpr Word younger = 0; ///< the younger sibling
constexpr Word back = 1;    ///< the older sibling, or for a first child the parent with linkTag
constexpr Word data = 2;    ///< the handle of the attribute line, under the NodeKind
constexpr Word child = 3;   ///< the first child, or an up-link with linkTag
} // namespace node_word

/// Marks a parent link in the back word and an up-link in the child word.
constexpr Word linkTag = 0x10000000;
/// The top bit of the data word of a selected sheet row.
constexpr Word rowSelectedBit = 0x80000000;

inline NodeId youngerSibling(NodeId node)
{
    return linkedNode(nodeWord(node, node_word::younger));
}
inline bool isFirstChild(NodeId node)
{
    return (nodeWord(node, node_word::back) & linkTag) != 0;
}

/// None for a first child and for a node that is in no tree.
inline NodeId olderSibling(NodeId node)
{
    const Word back = nodeWord(node, node_word::back);
    return (back & linkTag) ? noNode : NodeId::fromWord(back);
}

/// None for a leaf, with or without an up-link.
inline NodeId firstChild(NodeId node)
{
    const Word child = nodeWord(node, node_word::child);
    return (child & linkTag) ? noNode : NodeId::fromWord(child);
}

/// The node at which a leaf continues, none when it has no up-link.
inline NodeId upLink(NodeId node)
{
    const Word child = nodeWord(node, node_word::child);
    return (child & linkTag) ? linkedNode(child) : noNode;
}

/// Sets, or with none removes, the up-link of a leaf. A node with children is left alone.
void setUpLink(NodeId leaf, NodeId target);

NodeId firstSibling(NodeId node);
NodeId lastSibling(NodeId node);
NodeId lastChild(NodeId node);
/// The parent of a top-level node is the document's root entry. Takes one step for each older sibling.
NodeId parentOf(NodeId node);
/// Counted from 0; none when there are too few.
NodeId nthChild(NodeId node, int index);
int childCount(NodeId node);
/// Whether `node` is `root` or one of its descendants.
bool isInSubtree(NodeId node, NodeId root);

inline NodeKind kindOf(NodeId node)
{
    return static_cast<NodeKind>((nodeWord(node, node_word::data) & ~rowSelectedBit) >> tagShift);
}
void setKind(NodeId node, NodeKind kind);

inline bool isRowSelected(NodeId node)
{
    return (nodeWord(node, node_word::data) & rowSelectedBit) != 0;
}
void setRowSelected(NodeId node, bool selected);

inline TextId lineHandle(NodeId node)
{
    return nodeWord(node, node_word::data) & indexMask;
}
/// The node's attribute line (see elements/attr_line.h), or the name of a root entry.
inline std::string lineOf(NodeId node)
{
    return textOf(lineHandle(node));
}
/// Replaces the node's line and keeps its kind. Not journalled.
void setLine(NodeId node, std::string_view line);

/// A node and its younger siblings, for a range-for. The loop may unlink or free the node it stands on.
class Siblings {
public:
    class Iterator {
    public:
        explicit Iterator(NodeId node) : node_(node), next_(youngerSibling(node)) {}
        NodeId operator*() const { return node_; }
        Iterator& operator++() { return *this = Iterator(next_); }
        bool operator==(const Iterator& other) const { return node_ == other.node_; }

    private:
        NodeId node_;
        NodeId next_;
    };

    explicit Siblings(NodeId first) : first_(first) {}
    Iterator begin() const { return Iterator(first_); }
    Iterator end() const { return Iterator(noNode); }

private:
    NodeId first_;
};

inline Siblings siblingsFrom(NodeId node)
{
    return Siblings(node);
}
inline Siblings children(NodeId node)
{
    return Siblings(firstChild(node));
}

struct WalkStep {
    NodeId node;
    int level = 0; ///< 0 for the nodes at which the walk starts
};

/// A preorder walk: `for (auto [node, level] : descendants(entry))`. Walks may nest, and have no limit of length
/// or depth. To prune one, name it and call skipChildren() inside the loop.
class TreeWalk {
public:
    enum class Extent { OneSubtree, WithYoungerSiblings };
    struct End {};
    struct Iterator {
        TreeWalk* walk;
        WalkStep operator*() const { return {walk->node(), walk->level()}; }
        void operator++() { walk->stepTree(); }
        bool operator==(End) const { return !walk->node(); }
    };

    TreeWalk(NodeId start, Extent extent) : node_(start), extent_(extent) {}

    /// The node that the walk stands on, none at its end.
    NodeId node() const { return node_; }
    int level() const { return static_cast<int>(ancestors_.size()); }
    /// Moves on to the next node and returns it.
    NodeId stepTree();
    /// Makes the next step pass over the descendants of the current node.
    void skipChildren() { skipChildren_ = true; }

    Iterator begin() { return {this}; }
    End end() const { return {}; }

private:
    NodeId node_;
    Extent extent_;
    bool skipChildren_ = false;
    std::vector<NodeId> ancestors_;
};

/// The node (level 0) and its descendants.
inline TreeWalk subtree(NodeId node)
{
    return {node, TreeWalk::Extent::OneSubtree};
}
/// Everything below the node; its children have level 0. Below a root entry, that is the whole document.
inline TreeWalk descendants(NodeId node)
{
    return {firstChild(node), TreeWalk::Extent::WithYoungerSiblings};
}

/// The nodes of subtree(node), for loops that relink them.
std::vector<NodeId> subtreeNodes(NodeId node);

} // namespace tavrik
