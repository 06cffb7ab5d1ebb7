#pragma once

#include "elements/types.h"
#include "shell/interaction.h"

/// The commands that change the tree of the current diagram. Each one is a single step of Undo.
///
/// Rows are element rows of the current document. Those commands that say so show their result; after the others the
/// caller expands the venue again, for example with `showEditedDiagram`.
namespace tavrik {

/// Expands the venue again, lays it out and repaints the diagram.
void showEditedDiagram();

/// Lets the Undo and Redo buttons and menu items follow the journal.
void refreshUndoControls();

/// Commit an open in-place edit, step through the journal and show the result.
void undoLastEdit();
void redoLastEdit();

// Placing. Each returns the node it placed, or 0 when the target has no node or the move makes no sense.

/// Moves a node with its descendants.
NodeId moveBranch(NodeId source, int target, DropRelation relation);
/// Places a copy of a node and its descendants.
NodeId pasteBranch(NodeId source, int target, DropRelation relation);
/// Moves one node; its children stay behind.
NodeId moveElement(NodeId source, int target, DropRelation relation);
/// Places a copy of one node, without its label.
NodeId insertElementCopy(NodeId source, int target, DropRelation relation);
/// The same, relative to a node that need not be shown.
NodeId insertElementCopyAtNode(NodeId source, NodeId target, DropRelation relation);
/// Places a copy of one node under a new connector element.
NodeId insertWrappedCopy(NodeId source, int target, DropRelation relation);
/// Places an untitled copy of a panel element at the mouse position inside the target.
NodeId dropCopyAtMouse(NodeId source, int target, DropRelation relation);
/// Gives the target the type of the source node.
NodeId changeElementType(NodeId source, int target);

// Deleting.

void deleteBranch(NodeId node);
/// Deletes one element, with its arc and its connector; its children take its place.
void deleteElement(NodeId node);
/// Deletes the elements of the pick list, or the picked node when the list is empty, and shows the result.
void deletePicked();

// Links.

/// Adds a way from beside `from` to `to`, and shows the result.
void linkForward(int from, int to);
/// The same in place of `menuElement`.
void linkForwardReplacing(int from, int to);
/// Puts a jump to `to` in front of the siblings of `from`.
void linkBackward(int from, int to);
/// The same in place of `menuElement`, and shows the result.
void linkBackwardReplacing(int from, int to);
/// Replaces `menuElement` by a loop with a way round it, and shows the result.
void replaceByLoop(int from, int to);
/// Lets two elements continue at the same place, and expands the venue again.
void joinElements(int a, int b);
/// Puts a succeed element between an element and its pass target, and shows the result.
void insertSucceed(int row, int passTarget);

enum class LoopKind { Arc, Jump };
/// Places the palette's arc or jump beside `row` and lets it continue where `target` does. Ends wiring.
void insertLoop(int row, int target, LoopKind kind, DropRelation relation);

/// Clears an element's label, and shows the result.
void breakRightConnection(int row);
/// Each shows its result.
void makeZeroOrMore(int row);
void makeOptional(int row);

} // namespace tavrik
