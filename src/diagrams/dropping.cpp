#include "diagrams/dropping.h"

#include "data/data_slots.h"
#include "diagrams/branches.h"
#include "diagrams/edit_commands.h"
#include "diagrams/element_edit.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/journal.h"
#include "elements/messages.h"
#include "elements/tree.h"
#include "elements/tree_edit.h"
#include "panels/lib_slots.h"
#include "panels/venue_expansion.h"
#include "shell/canvas_geometry.h"
#include "shell/commands.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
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
    const NodeId root = documents().root(documents().shown);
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
void insertLinkToRule(const PendingDrop& drop, NodeId rule)
{
    AttrLine line(ruleLinkType, titleOf(rule));
    const NodeId link = newTextNode(line.setRaw("cp", rawAttrOf(rule, "cp")).str());
    insertElementCopy(link, drop.target, drop.relation);
    freeSubtree(link);
}

void place(const PendingDrop& drop, const PickedElement& picked, bool moving)
{
    if (picked.withBranch)
        (moving ? moveBranch : pasteBranch)(picked.node, drop.target, drop.relation);
    else if (rlOf(picked.node).type == ElemType::Rule)
        insertLinkToRule(drop, picked.node);
    else
        (moving ? moveElement : insertElementCopy)(picked.node, drop.target, drop.relation);
}

void insertIntoEmptyDiagram(const PendingDrop& drop)
{
    if (const NodeId root = documents().root(documents().shown)) {
        const NodeId top = firstChild(root) ? firstChild(root) : appendChild(root, AttrLine(ElemType::None, "").str());
        insertElementCopyAtNode(drop.node, top, DropRelation::OnlyChild);
    }
}

/// Places and transitions come with the arc that leads to them.
void insertWithArc(const PendingDrop& drop)
{
    const bool beside = drop.relation == DropRelation::Before || drop.relation == DropRelation::After;
    const int parent = elem(drop.target).groupParent;
    const int target = beside && parent != 0 && elem(parent).is(ElemType::Arc) ? parent : drop.target;
    const UndoBracket oneStep(editedJournal());
    const NodeId arc =
        waitTemplateRow ? insertElementCopy(elem(waitTemplateRow).nodeAddress, target, drop.relation) : noNode;
    if (arc != noNode)
        insertElementCopyAtNode(drop.node, arc, DropRelation::OnlyChild);
}

bool needsArc(const PendingDrop& drop, ElemType picked)
{
    return inPetriNet(drop.target) && (picked == ElemType::Place || picked == ElemType::Transition) &&
           (drop.relation == DropRelation::Before || drop.relation == DropRelation::After ||
            drop.relation == DropRelation::OnlyChild);
}

void insertIntoMaps(Interaction& interaction, ElemType picked)
{
    if (picked == ElemType::Database)
        shell().commandTo(Pane::Diagram, Cmd::ChooseElementFolder);
    else
        insertElementCopy(interaction.drop.node, interaction.drop.target, interaction.drop.relation);
    interaction.clearSelection();
}

void insertAtDropPlace(Interaction& interaction)
{
    const ElemType picked = typeOf(interaction.drop.node);
    if (interaction.drop.relation == DropRelation::OntoBar && picked != ElemType::Place) {
        insertElementCopy(interaction.drop.node, interaction.drop.target, interaction.drop.relation);
        interaction.clearSelection();
    } else if (needsArc(interaction.drop, picked)) {
        insertWithArc(interaction.drop);
    } else if (canvasView().has(CanvasFlag::MapsView)) {
        insertIntoMaps(interaction, picked);
    } else if (interaction.drop.relation == DropRelation::Replace && picked != ElemType::Frame) {
        changeElementType(interaction.drop.node, interaction.drop.target);
    } else {
        insertElementCopy(interaction.drop.node, interaction.drop.target, interaction.drop.relation);
    }
}

/// A drop in the middle of an element puts what was picked in its place: the element's own line is gone, and its
/// children hang under what took its place. A panel definition would lose its panel, so that is asked first.
bool mayReplaceTarget(const PendingDrop& drop)
{
    const NodeId target = elem(drop.target).nodeAddress;
    if (drop.relation != DropRelation::Replace || !isNode(target) || !firstChild(target))
        return true;
    const std::string title = elemTitle(drop.target);
    return shell().confirm(fmt::format("Replace \"{}\" by what you drop?\n\n\"{}\" itself will be gone, and the {} "
                                       "element(s) under it will hang under the dropped element.",
                                       title, title, childCount(target)));
}

/// The rows have changed under the mouse, so the place has to be chosen again.
void showDropResult(PendingDrop& drop)
{
    drop.target = 0;
    shell().interaction().curElement = noRow;
    drop.relation = DropRelation::None;
    refreshUndoControls();
    showEditedDiagram();
}

} // namespace

void chooseDropPlace(PendingDrop& drop, int x, int y)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    for (int row = geometry.shownEnd - 1; row >= geometry.firstShown; --row) {
        const Rect box = paintedRect(elem(row));
        if (geometry.takesRow(elem(row)) && touches(box, x, y)) {
            drop.target = row;
            drop.relation = relationWithin(box, x, y);
            return;
        }
    }
    drop.target = linkBarAt(x + documents().current().scrollX, y + documents().current().scrollY);
    drop.relation = drop.target ? DropRelation::OntoBar : DropRelation::None;
}

void dropPicked(Interaction& interaction)
{
    const bool moving = interaction.state == UiState::MovePending;
    std::vector<PickedElement> picks = interaction.pickList;
    if (picks.empty()) // without an anchor, a group of new elements waits to be placed
        picks.push_back({interaction.drop.node, moving && interaction.anchor == 0});
    std::erase_if(picks, [moving, &interaction](const PickedElement& picked) {
        return !isNode(picked.node) || (moving && picked.node == elem(interaction.drop.target).nodeAddress);
    });
    if (!picks.empty() && !mayReplaceTarget(interaction.drop))
        return; // still picked, for a click elsewhere
    const bool fits = picks.empty() || dropFits(picks, moving);
    interaction.unpickAll();
    interaction.clearSelection();
    if (!picks.empty() && fits) {
        const UndoBracket oneStep(editedJournal());
        for (const PickedElement& picked : picks)
            place(interaction.drop, picked, moving);
    }
    showDropResult(interaction.drop);
}

void pickPaletteEntry(Interaction& interaction, int row)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    endElementEdit();
    interaction.palettePick = row;
    if (row < levelFirst[paletteLevel] || row >= levelEnd[paletteLevel])
        return;
    interaction.cancelPending();
    interaction.state = UiState::InsertPending;
    interaction.anchor = interaction.hover.element = interaction.curElement = ElementRow{row};
    interaction.drop.node = elem(row).nodeAddress;
    if (isPhysicalFrame(row))
        geometry.panelsAsRules = true;
    relayoutVenue();
}

void insertPaletteEntry(Interaction& interaction)
{
    // Outside the Maps view, a palette entry dropped on an element only gives it its type, unless it is a frame.
    const bool keepsTarget =
        !canvasView().has(CanvasFlag::MapsView) && typeOf(interaction.drop.node) != ElemType::Frame;
    if (levelFirst[curLevel] == levelEnd[curLevel])
        insertIntoEmptyDiagram(interaction.drop);
    else if (keepsTarget || mayReplaceTarget(interaction.drop))
        insertAtDropPlace(interaction);
    else
        return;
    showDropResult(interaction.drop);
}

} // namespace tavrik
