#include "diagrams/dropping.h"

#include "data/data_slots.h"
#include "diagrams/branches.h"
#include "diagrams/edit_commands.h"
#include "diagrams/element_edit.h"
#include "diagrams/geometry.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/journal.h"
#include "elements/messages.h"
#include "elements/tree.h"
#include "elements/tree_edit.h"
#include "panels/lib_slots.h"
#include "panels/venue_expansion.h"
#include "shell/commands.h"
#include "shell/flag_words.h"
#include "shell/shell.h"

#include <cstdlib>
#include <fmt/format.h>

namespace tavrik {
namespace {

constexpr int sideZone = 5; ///< How far inside a box its left and right edges take a drop.
constexpr int edgeZone = 3; ///< The same for its top and bottom edges.
constexpr int barZone = 6;
constexpr ElemType ruleLinkType = withSubtype(ElemType::Url, 0x80);

DropRelation relationWithin(const Rect& box, int x, int y)
{
    if (x <= box.left + sideZone)
        return DropRelation::AsParent;
    if (x >= box.right - sideZone)
        return DropRelation::OnlyChild;
    if (y <= box.top + edgeZone)
        return DropRelation::Before;
    return y >= box.bottom - edgeZone ? DropRelation::After : DropRelation::Replace;
}

/// The last element of the link whose bar passes a point of the document; 0 for none.
int linkBarAt(int x, int y)
{
    const int lineY = y - connectorOffset();
    for (int slot = 1; slot < libSlotCount; ++slot) {
        const LibSlot& link = libSlots[slot];
        if (link.last >= levelFirst[curLevel] && elem(link.first).routeFlags.has(RouteFlag::Labelled) &&
            std::abs(x - link.barX) <= barZone && lineY >= elem(link.first).y && lineY <= elem(link.last).y)
            return link.last;
    }
    return 0;
}

int nodesIn(TreeWalk walk)
{
    int count = 0;
    for ([[maybe_unused]] const WalkStep step : walk)
        ++count;
    return count;
}

/// A copy, or a move from another diagram, that would give the document more elements than a document can hold is
/// refused whole: shown cut short and saved, the diagram could not be opened again.
bool dropFits(const std::vector<PickedElement>& picks, bool moving)
{
    const NodeId root = documentRoot(curDocSlot);
    int elements = nodesIn(descendants(root));
    for (const PickedElement& picked : picks) {
        if (!moving || !isInSubtree(picked.node, root))
            elements += picked.withBranch ? nodesIn(subtree(picked.node)) : 1;
    }
    if (elements <= lastDocumentRow)
        return true;
    printOutf("!The %s would give the diagram %d elements, and a document holds at most %d: nothing is %s.\n",
              moving ? "move" : "copy", elements, lastDocumentRow, moving ? "moved" : "copied");
    return false;
}

/// A rule that was picked without its branch is placed as a link to it.
void insertLinkToRule(NodeId rule)
{
    AttrLine line(ruleLinkType, titleOf(rule));
    const NodeId link = newTextNode(line.setRaw("cp", rawAttrOf(rule, "cp")).str());
    insertElementCopy(link, dropTarget, dropRelation);
    freeSubtree(link);
}

void place(const PickedElement& picked, bool moving)
{
    if (picked.withBranch)
        (moving ? moveBranch : pasteBranch)(picked.node, dropTarget, dropRelation);
    else if (rlOf(picked.node).type == ElemType::Rule)
        insertLinkToRule(picked.node);
    else
        (moving ? moveElement : insertElementCopy)(picked.node, dropTarget, dropRelation);
}

void insertIntoEmptyDiagram()
{
    if (const NodeId root = documentRoot(curDocSlot)) {
        const NodeId top = firstChild(root) ? firstChild(root) : appendChild(root, AttrLine(ElemType::None, "").str());
        insertElementCopyAtNode(pickedNode, top, DropRelation::OnlyChild);
    }
}

/// Places and transitions come with the arc that leads to them.
void insertWithArc()
{
    const bool beside = dropRelation == DropRelation::Before || dropRelation == DropRelation::After;
    const int parent = elem(dropTarget).groupParent;
    const int target = beside && parent != 0 && elem(parent).is(ElemType::Arc) ? parent : dropTarget;
    const UndoBracket oneStep(editedJournal());
    const NodeId arc = waitTemplateRow ? insertElementCopy(elem(waitTemplateRow).nodeAddress, target, dropRelation) : 0;
    if (arc != 0)
        insertElementCopyAtNode(pickedNode, arc, DropRelation::OnlyChild);
}

bool needsArc(ElemType picked)
{
    return inPetriNet(dropTarget) && (picked == ElemType::Place || picked == ElemType::Transition) &&
           (dropRelation == DropRelation::Before || dropRelation == DropRelation::After ||
            dropRelation == DropRelation::OnlyChild);
}

void insertIntoMaps(ElemType picked)
{
    if (picked == ElemType::Database)
        shell().commandTo(Pane::Diagram, Cmd::ChooseElementFolder);
    else
        insertElementCopy(pickedNode, dropTarget, dropRelation);
    clearSelection();
}

void insertAtDropPlace()
{
    const ElemType picked = typeOf(pickedNode);
    if (dropRelation == DropRelation::OntoBar && picked != ElemType::Place) {
        insertElementCopy(pickedNode, dropTarget, dropRelation);
        clearSelection();
    } else if (needsArc(picked)) {
        insertWithArc();
    } else if (canvasFlags.has(CanvasFlag::MapsView)) {
        insertIntoMaps(picked);
    } else if (dropRelation == DropRelation::Replace && picked != ElemType::Frame) {
        changeElementType(pickedNode, dropTarget);
    } else {
        insertElementCopy(pickedNode, dropTarget, dropRelation);
    }
}

/// A drop in the middle of an element puts what was picked in its place: the element's own line is gone, and its
/// children hang under what took its place. A panel definition would lose its panel, so that is asked first.
bool mayReplaceTarget()
{
    const NodeId target = elem(dropTarget).nodeAddress;
    if (dropRelation != DropRelation::Replace || !isNode(target) || !firstChild(target))
        return true;
    const std::string title = elemTitle(dropTarget);
    return shell().confirm(fmt::format("Replace \"{}\" by what you drop?\n\n\"{}\" itself will be gone, and the {} "
                                       "element(s) under it will hang under the dropped element.",
                                       title, title, childCount(target)));
}

/// The rows have changed under the mouse, so the place has to be chosen again.
void showDropResult()
{
    curElement = dropTarget = 0;
    dropRelation = DropRelation::None;
    refreshUndoControls();
    showEditedDiagram();
}

} // namespace

void chooseDropPlace(int x, int y)
{
    for (int row = shownEnd - 1; row >= firstShown; --row) {
        const Rect box = paintedRect(elem(row));
        if (takesRow(elem(row)) && touches(box, x, y)) {
            dropTarget = row;
            dropRelation = relationWithin(box, x, y);
            return;
        }
    }
    dropTarget = linkBarAt(x + currentDoc().scrollX, y + currentDoc().scrollY);
    dropRelation = dropTarget ? DropRelation::OntoBar : DropRelation::None;
}

void dropPicked()
{
    const bool moving = uiState == UiState::MovePending;
    std::vector<PickedElement> picks = pickList;
    if (picks.empty()) // without an anchor, a group of new elements waits to be placed
        picks.push_back({pickedNode, moving && wireAnchor == 0});
    std::erase_if(picks, [moving](const PickedElement& picked) {
        return !isNode(picked.node) || (moving && picked.node == elem(dropTarget).nodeAddress);
    });
    if (!picks.empty() && !mayReplaceTarget())
        return; // still picked, for a click elsewhere
    const bool fits = picks.empty() || dropFits(picks, moving);
    unpickAll();
    clearSelection();
    if (!picks.empty() && fits) {
        const UndoBracket oneStep(editedJournal());
        for (const PickedElement& picked : picks)
            place(picked, moving);
    }
    showDropResult();
}

void pickPaletteEntry(int row)
{
    endElementEdit();
    palettePick = row;
    if (row < levelFirst[paletteLevel] || row >= levelEnd[paletteLevel])
        return;
    cancelPending();
    uiState = UiState::InsertPending;
    hoverElement = curElement = wireAnchor = row;
    pickedNode = elem(row).nodeAddress;
    if (isPhysicalFrame(row))
        panelsAsRules = true;
    relayoutVenue();
}

void insertPaletteEntry()
{
    // Outside the Maps view, a palette entry dropped on an element only gives it its type, unless it is a frame.
    const bool keepsTarget = !canvasFlags.has(CanvasFlag::MapsView) && typeOf(pickedNode) != ElemType::Frame;
    if (levelFirst[curLevel] == levelEnd[curLevel])
        insertIntoEmptyDiagram();
    else if (keepsTarget || mayReplaceTarget())
        insertAtDropPlace();
    else
        return;
    showDropResult();
}

} // namespace tavrik
