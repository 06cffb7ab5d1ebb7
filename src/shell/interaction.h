#pragma once

#include "elements/documents.h"
#include "elements/types.h"
#include "shell/edit_buffer.h"
#include "shell/geometry.h"
#include "shell/hit_zone.h"

#include <optional>
#include <vector>

namespace tavrik {

/// The kind of thing the mouse is in the middle of.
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
    Wiring = 27,        ///< A link from the anchor waits for a click on a wiring button.
    InsertPending = 28, ///< A palette entry waits for the click that inserts a copy.
};

/// Where a pending move, copy or insert lands, relative to its target.
enum class DropRelation {
    None = 0,
    Before = 1,
    After = 2,
    AsParent = 3,
    OnlyChild = 4, ///< The target's label moves on to the placed node.
    Replace = 6,
    OntoBar = 8, ///< As OnlyChild, but the labels stay where they are.
};

struct PickedElement {
    NodeId node = noNode;
    bool withBranch = false;
};

enum class LearnState { Off, Started, Recording };

/// The last left press, in client coordinates, and the document's scroll origin at that moment.
struct Press {
    Point at;
    Point origin;
};

/// A drag: `from` is the press point and the fixed corner of the rubber band, `to` its moving corner.
struct Band {
    Point from;
    Point to;
};

/// Where the picked node lands once the user clicks its place.
struct PendingDrop {
    DropRelation relation = DropRelation::None;
    int target = 0;
    /// The node being moved, copied or inserted. It need not be in the diagram yet.
    NodeId node = noNode;
};

/// The viewport marker while it is dragged.
struct ThumbDrag {
    bool active = false;
    Point grabbed; ///< Its centre when it was grabbed.
};

/// The size of an element when its resizing began.
struct StartSize {
    int width = 0;
    int height = 0;
};

/// The buttons "Top", "Up", "Down" and "End", which a double click on the background brings up.
struct StripButtons {
    bool shown = false;
    Point at;
};

/// The canvas is repainted once more two timer ticks after the hovered element changed.
enum class HoverStage { None, Changed, Waiting, Settled };

/// The element under the mouse, as the canvas last showed it.
struct Hover {
    /// The element under the mouse; none again once the mouse has left the canvas.
    ElementRow element;
    /// What the picture of the hover depends on. The mouse moves far more often than this changes.
    struct Shown {
        int row = 0;
        int hovered = 0;
        HitZone zone = HitZone::Text;

        bool operator==(const Shown&) const = default;
    };

    HoverStage stage = HoverStage::None;
    /// None after `forgetCurrentItem`, so that the next hover counts as a change.
    std::optional<Shown> lastShown = Shown{};
    int linkSlot = 0; ///< The row of `libSlots` marked as the hovered link.
};

/// What the Formula pane and the property panel have open.
struct PropertyEdit {
    /// The element whose texts are open in the Formula pane: 0 for none, or `formulaHoldsProperty`.
    int formulaElement = 0;
    /// The element whose properties the property panel edits.
    int propElement = 0;
    /// Whether the program of a spreadsheet cell is open.
    bool cellEditMode = false;
};

/// What the user is in the middle of doing with the mouse. Coordinates are client coordinates of the canvas or panel
/// view, negative left of and above it.
struct Interaction {
    UiState state = UiState::None;
    /// The element that the caret or the selection is on.
    ElementRow curElement;
    /// The element whose context menu was opened last.
    ElementRow menuElement;
    /// The element whose context menu runs a named command, while that command runs; none otherwise.
    ElementRow menuCommandElement;
    Point mouse;                     ///< The last move or press.
    HitZone hitZone = HitZone::Text; ///< The part of the element that the last click or move fell on.
    Press press;
    Band band;
    PendingDrop drop;
    /// The element from which a pending move, copy, insert or wiring starts.
    int anchor = 0;
    /// The elements picked for a move, a copy or printing.
    std::vector<PickedElement> pickList;
    DocSlotId pickTab{0}; ///< The diagram tab in which the branch was picked; its marks show only there.
    int palettePick = 0;  ///< The palette entry picked last.
    int dragElement = 0;  ///< The element carried by a drag, drawn on top.
    int draggedRow = 0;   ///< The element pressed to start a drag; `curElement` follows the mouse, so it cannot serve.
    int infoElement = 0;  ///< The element that the hint box and "Element Parameters" describe.
    int runRuleElement = 0; ///< The group box or group member pressed last.
    ThumbDrag thumb;
    StartSize resizeFrom;
    StripButtons stripButtons;
    int markCursor = 0; ///< The element that the F3 search reached last.
    LearnState learn = LearnState::Off;
    Hover hover;
    /// The label, field or cell being edited in place; the keys go to it while its caret is set.
    EditBuffer edit;
    /// The panel or frame last opened for editing while panels are shown at their physical size.
    int caretClickElement = 0;
    PropertyEdit properties;

    /// Whether a move, copy or insert waits for its place.
    bool dropPending() const
    {
        return state == UiState::MovePending || state == UiState::CopyPending || state == UiState::InsertPending;
    }

    /// Back to the idle state: forgets the anchor and clears the dependency marks of the current level.
    void clearSelection();

    /// Gives up a pending move, copy, insert or wiring, and takes the pick marks off the picked elements.
    void cancelPending();

    /// Makes a row the only picked element, and the anchor of the move or copy that now waits for its place.
    void pickElement(int row, bool withBranch, UiState pending);

    /// Takes the pick marks off the elements of the pick list, in their rows and their nodes, and empties the list.
    void unpickAll();
};

/// Clears the dependency mark of every element of the current level, in the rows only.
void clearDependencyMarks();

} // namespace tavrik
