/*
 * Turns two clicks into a link between diagram elements. The first click stores the anchor row and
 * enters wiring mode; the second compares the places of anchor and target and picks a forward
 * link, a backward link, a loop or a join. Row numbers stand for order here: a smaller number lies
 * earlier. Some pairs call for no link at all, and the mode is left all the same.
 */
#include "diagrams/wiring.h"

#include "diagrams/branches.h"
#include "diagrams/edit_commands.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "shell/cursor_kind.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

/// Whether `row` is `from` or lies on a way that starts there.
bool reaches(int from, int row)
{
    return isInSubtree(elem(row).nodeAddress, elem(from).nodeAddress);
}

/// Whether a way that starts at `from` already ends in the label of `row`.
bool reachesLabelOf(int from, int row)
{
    const int label = labelOf(elem(row).nodeAddress);
    if (label == 0)
        return false;
    for (const WalkStep step : subtree(elem(from).nodeAddress)) {
        if (labelOf(step.node) == label)
            return true;
    }
    return false;
}

void linkPast(int anchor, int target)
{
    // A zero on either side means there is nothing to link, so the request is dropped.
    if (const int next = elem(anchor).pass; next != 0 && target != 0)
        linkForward(next, target);
}

void linkBackFromParent(int anchor, int target)
{
    if (const int next = elem(target).pass)
        insertLoop(next, elem(anchor).groupParent, LoopKind::Arc, DropRelation::Before);
}

// Handles the cases by side and order; a pair that fits none is left alone. With anchor 12, target
// 8 and the right side, a parent at row 10 gives a loop from that parent, while a parent at row 8
// gives nothing.
void wirePetriNet(int anchor, int target, WireSide side)
{
    if (anchor == target)
        linkBackward(target, anchor);
    else if (side == WireSide::Left && anchor < target)
        linkPast(anchor, elem(target).groupParent);
    else if (side == WireSide::Left)
        insertLoop(target, anchor, LoopKind::Arc, DropRelation::Before);
    else if (elem(anchor).groupParent > target)
        linkBackFromParent(anchor, target);
}

/// Two elements on one way: a link forward passes by what lies between, a link backward repeats it.
void wireAlongOneWay(int anchor, int target, WireSide side)
{
    // Differs from the Petri net case at the end: anchor 12, target 8 and a parent at row 8 here
    // still insert an arc, as an only child.
    if (anchor == target)
        linkBackward(target, anchor);
    else if (anchor < target)
        linkPast(anchor, target);
    else if (side == WireSide::Left)
        insertLoop(target, anchor, LoopKind::Jump, DropRelation::Before);
    else if (elem(anchor).groupParent > target)
        linkBackFromParent(anchor, target);
    else
        insertLoop(target, anchor, LoopKind::Arc, DropRelation::OnlyChild);
}

// The order of the tests matters. An element reaches itself, so wiring it to itself ends in
// linkBackward, and a target below the anchor is settled before its parent is checked for a
// connector. Separate ways are joined only if neither already ends in the other's label.
void wire(int anchor, int target, WireSide side)
{
    const int parent = elem(target).groupParent;
    if (inPetriNet(target))
        wirePetriNet(anchor, target, side);
    else if (reaches(anchor, target))
        wireAlongOneWay(anchor, target, side);
    else if (parent != 0 && elem(parent).is(ElemType::Connector))
        linkBackward(target, anchor);
    else if (reaches(target, anchor))
        wireAlongOneWay(anchor, target, side);
    else if (!reachesLabelOf(target, anchor) && !reachesLabelOf(anchor, target))
        joinElements(anchor, target);
}

} // namespace

void beginWiring(Interaction& interaction, int row)
{
    const bool wirable = row >= firstDocumentRow && !elem(row).is(ElemType::Arc) && !isPhysicalFrame(row) &&
                         !canvasView().has({CanvasFlag::MimicView, CanvasFlag::DependView});
    if (wirable) {
        // Earlier pending work is dropped before the new mode and anchor are stored.
        interaction.cancelPending();
        interaction.state = UiState::Wiring;
        interaction.anchor = row;
        interaction.pickTab = documents().shown;
        interaction.drop.node = elem(row).nodeAddress;
        setCursorKind(CursorKind::Cross);
    }
    shell().redraw(Pane::Diagram);
}

void finishWiring(Interaction& interaction, int row, WireSide side)
{
    // Copied before the selection is cleared; 0 means that there is no anchor.
    const int anchor = interaction.anchor;
    interaction.clearSelection();
    // Labels belong to one rule, so a link cannot leave it.
    if (anchor != 0 && row >= levelFirst[curLevel] && elem(anchor).ruleHead == elem(row).ruleHead)
        wire(anchor, row, side);
    interaction.curElement = noRow;
    showEditedDiagram();
}

} // namespace tavrik
