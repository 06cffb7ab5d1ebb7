#pragma once

#include "elements/tree.h"

#include <string_view>

namespace tavrik {

struct EditJournal; // elements/journal.h

/// Where a node goes, relative to a target node.
enum class RelCode {
    None = 0,
    Before = 1,
    After = 2,
    Parent = 3,        ///< takes the target's place, and the target becomes its only child
    OnlyChild = 4,     ///< the target's former children become the node's
    Replace = 6,       ///< takes the target's place and children; the target is left out of the tree
    FirstChild = 38,   ///< before the target's former first child
    AfterKeeping = 39, ///< the same as After: the target's followers are never lost
};

// Building, without the journal

/// A node that holds the line and is in no tree.
NodeId newTextNode(std::string_view line, NodeKind kind = NodeKind::Element);
/// Makes a node and links it in constant time. To append many, insert each After the one before.
NodeId insertNamed(std::string_view line, NodeId target, RelCode relation, NodeKind kind = NodeKind::Element);
/// The same for a line whose parts were packed by `appendPacked` (elements/node_store.h).
NodeId insertPacked(std::string_view packedLine, NodeId target, RelCode relation, NodeKind kind = NodeKind::Element);
/// Makes a node the last child of `parent`. Takes one step for each child.
NodeId appendChild(NodeId parent, std::string_view line, NodeKind kind = NodeKind::Element);
/// Takes a node out of its tree, if it is in one, and releases it with its descendants and their texts.
void freeSubtree(NodeId node);
/// Releases everything below a node.
void freeChildren(NodeId node);

// Editing. Every write goes into the open UndoBracket, if there is one. Nodes that are taken out stay in the store,
// so that Undo can bring them back.

/// Makes a node and links it, as one step of `journal` unless it joins the open one.
NodeId insertNode(EditJournal* journal, std::string_view line, NodeId target, RelCode relation,
                  NodeKind kind = NodeKind::Element);

/// Moves one node; its children stay behind in its place (see detachNode). Target none only detaches it.
void linkNode(NodeId node, NodeId target, RelCode relation);
/// Links a node that is in no tree. Its own children stay with it, ahead of any that it adopts.
void linkDetached(NodeId node, NodeId target, RelCode relation);
/// Takes a node out of its tree together with its descendants. Labels are not looked at.
void hangNode(NodeId node);
/// Moves all children of `from` behind the children of `to`.
void adoptChildren(NodeId to, NodeId from);

/// Takes one node out of its tree and lets its children take its place, keeping the labels of a rule consistent.
/// Returns the rule node of its former place.
NodeId detachNode(NodeId node);
/// The same for a node without a label, in a rule whose labels are already consistent: they stay as they are, and the
/// rule is not walked again.
void detachUnlabelled(NodeId node);

/// Moves a node with its descendants, renumbering their labels; target none deletes them. Returns the end leaf of the
/// subtree, or none when the target lies inside it and nothing was moved.
NodeId moveSubtree(NodeId node, NodeId target, RelCode relation);

/// While a loop is inserted, copies lose their titles, and places and transitions get the next free number.
enum class CopyPurpose { Plain, LoopInsertion };

/// A copy of a node and its descendants that is in no tree. Copies have no undo id.
NodeId copySubtree(NodeId node, CopyPurpose purpose = CopyPurpose::Plain);
/// A copy of one node, without its label, that is in no tree. In the web links document, a link's copy keeps its
/// title only up to the end of the address. A loop insertion numbers it for the rule of the row `numberedFor`.
NodeId copyNodeLine(NodeId node, bool inWebLinks, CopyPurpose purpose = CopyPurpose::Plain, int numberedFor = 0);

} // namespace tavrik
