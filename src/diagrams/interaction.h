#pragma once

#include "elements/types.h"

#include <vector>

/// What the user is in the middle of doing with the mouse. One state serves both canvases and every document.
namespace tavrik {

enum class UiState {
    None = 0,           ///< At start; treated like Idle.
    Background = 6,     ///< The background was pressed.
    SheetRange = 8,     ///< A range of cells is being dragged out.
    FrameDrag = 15,     ///< A panel frame and the selected elements of its panel are being dragged.
    GroupDrag = 16,     ///< The group boxes of an open panel are being dragged.
    Resize = 18,        ///< The corner handle of a panel or frame is being dragged.
    Idle = 22,          ///< Nothing is under way.
    MovePending = 25,   ///< Picked elements wait for the click that moves them.
    CopyPending = 26,   ///< Picked elements wait for the click that copies them.
    Wiring = 27,        ///< A link from `wireAnchor` waits for a click on a wiring button.
    InsertPending = 28, ///< A palette entry waits for the click that inserts a copy.
};
inline UiState uiState = UiState::None;

/// Whether a move, copy or insert waits for its place.
inline bool dropPending()
{
    return uiState == UiState::MovePending || uiState == UiState::CopyPending || uiState == UiState::InsertPending;
}

/// Back to the idle state: forgets `wireAnchor` and clears the dependency marks of the current level.
void clearSelection();

/// Clears the dependency mark of every element of the current level, in the rows only.
void clearDependencyMarks();

/// Gives up a pending move, copy, insert or wiring, and takes the pick marks off the picked elements.
void cancelPending();

// The mouse, in client coordinates of the canvas or panel view. They are negative left of and above it.

inline int mouseX = 0, mouseY = 0;     ///< The last move or press.
inline int downX = 0, downY = 0;       ///< The last left press.
inline int downOrgX = 0, downOrgY = 0; ///< The document's scroll origin at that press.
inline int bandX0 = 0, bandY0 = 0;     ///< The press point of a drag, and the fixed corner of the rubber band.
inline int bandX1 = 0, bandY1 = 0;     ///< The moving corner of the rubber band.

// Picking and dropping.

/// Where a pending move, copy or insert lands, relative to `dropTarget`.
enum class DropRelation {
    None = 0,
    Before = 1,
    After = 2,
    AsParent = 3,
    OnlyChild = 4, ///< The target's label moves on to the placed node.
    Replace = 6,
    OntoBar = 8, ///< As OnlyChild, but the labels stay where they are.
};
inline DropRelation dropRelation = DropRelation::None;
inline int dropTarget = 0;

/// The element from which a pending move, copy, insert or wiring starts.
inline int wireAnchor = 0;
/// The node being moved, copied or inserted. It need not be in the diagram yet.
inline NodeId pickedNode = 0;

struct PickedElement {
    NodeId node = 0;
    bool withBranch = false;
};
/// The elements picked for a move, a copy or printing.
inline std::vector<PickedElement> pickList;

/// Makes a row the only picked element, and the anchor of the move or copy that now waits for its place.
void pickElement(int row, bool withBranch, UiState pending);

/// Takes the pick marks off the elements of `pickList`, in their rows and their nodes, and empties the list.
void unpickAll();

inline int branchTab = 0;   ///< The diagram tab in which the branch was picked; its marks show only there.
inline int palettePick = 0; ///< The palette entry picked last.
inline int dragElement = 0; ///< The element carried by a drag, drawn on top.

inline int infoElement = 0;    ///< The element that the hint box and "Element Parameters" describe.
inline int runRuleElement = 0; ///< The group box or group member pressed last.

// Drags.

inline bool thumbDragging = false;     ///< The viewport marker is being dragged.
inline int thumbX0 = 0, thumbY0 = 0;   ///< Its centre when it was grabbed.
inline int resizeW0 = 0, resizeH0 = 0; ///< The size of the element when its resizing began.

/// The buttons "Top", "Up", "Down" and "End", which a double click on the background brings up.
inline bool stripButtonsShown = false;
inline int stripButtonsX = 0, stripButtonsY = 0;

/// The element that the F3 search reached last.
inline int markCursor = 0;

enum class LearnState { Off, Started, Recording };
inline LearnState learnState = LearnState::Off;

} // namespace tavrik
