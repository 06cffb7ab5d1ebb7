#pragma once

#include "elements/element_type.h"
#include "elements/tree_edit.h"

#include <bitset>
#include <map>
#include <vector>

namespace tavrik {

// In a rule tree a node's children are what may follow it. Nodes that carry the same label share one continuation:
// the children of whichever of them has any. All changes here go into the caller's UndoBracket, and the caller
// expands the document again afterwards.

/// The last label number handed out.
inline int nextLabel = 1;

/// The label numbers that are taken.
using LabelSet = std::bitset<4096>;

/// The lowest number from 1 that is not taken; 0 when all are.
int lowestFreeNumber(const LabelSet& taken);

/// The nodes that carry each label of a subtree, in preorder.
using LabelCarriers = std::map<int, std::vector<NodeId>>;
LabelCarriers labelCarriers(NodeId root);

/// The rule node that a node stands under; without one, its topmost ancestor in the document.
NodeId findRuleNode(NodeId node);
/// The labels in use around a node: those of its top-level ancestor's whole tree.
LabelSet markRuleLabels(NodeId node);
/// A label that the rule of `node` does not use yet; 0, after a message, when none is left.
int newLabel(NodeId node);
/// The label of a node, which gets a new one when it has none.
int ensureLabel(NodeId node);
/// Clears the labels that occur only once in the node's rule, and returns the rule node.
NodeId pruneLabels(NodeId node);
/// Gives the labels of a subtree the lowest numbers that are not `taken`. Returns its end leaf: the last leaf
/// without a label, or else the last leaf.
NodeId relabelSubtree(NodeId node, LabelSet taken);
/// Gives every node of a subtree that carries one label another.
void replaceLabel(NodeId root, int label, int replacement);
/// Moves the label of `from` to `to`. If `to` has one already, its partners under `root` are relabelled too.
void moveLabel(NodeId root, NodeId to, NodeId from);
/// Hands the children of `node` to the first other leaf of its rule that carries its label; false when there is none.
bool attachByLabel(NodeId node);

/// Makes an untitled succeed or jump node and links it.
NodeId newLinkNode(ElemType type, int label, NodeId target, RelCode relation);

// The link commands of the diagram editor. Their arguments are rows of the current display level.

/// Gives two elements of one rule the same label, and puts their continuations together.
void joinLabels(int a, int b);
/// Appends a succeed node with the element's label to its siblings, and returns it.
NodeId appendLeafNode(int row);
/// Puts a jump to `target` in front of the siblings of `row`, and returns it; none for a top-level element.
NodeId appendJumpNode(int row, int target);
/// Adds an alternative to `row` that continues at `target`, and returns its node.
NodeId makeJumpNode(int row, int target);
/// Builds the node for the element's link pair and puts it above the element's pass target.
void insertTargetNode(int row);
/// Replaces `target` by a loop from `row` to it.
void replaceByLink(int row, int target);
/// Puts a succeed node with the element's label between it and its pass target.
void insertLabelNode(int row, int target);

} // namespace tavrik
