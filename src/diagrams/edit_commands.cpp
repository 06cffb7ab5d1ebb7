/*
 * Carries out the changes to the diagram's tree. A placing command turns its target row into a
 * node, lets canPlace refuse a senseless request, and then links nodes inside an undo bracket.
 * Rows come from the latest expansion of the venue, so steps that follow a tree change hold on to
 * nodes and look up their rows again after expandVenue. Undo and Redo end an open edit before they
 * step through the journal.
 */
#include "diagrams/edit_commands.h"

#include "data/data_slots.h"
#include "data/sheet_edit.h"
#include "diagrams/element_edit.h"
#include "diagrams/hover.h"
#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/journal.h"
#include "elements/labels.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "panels/venue_expansion.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

/// Runs an edit as one step of Undo.
template <typename Edit>
void undoable(Edit edit)
{
    {
        // The inner block closes the bracket before the controls are refreshed. Brackets can nest:
        // deletePicked calls deleteBranch and deleteElement inside its own.
        const UndoBracket bracket(editedJournal());
        edit();
    }
    refreshUndoControls();
}

template <typename Edit>
void undoableAndShown(Edit edit)
{
    undoable(edit);
    showEditedDiagram();
}

// Row 0 means no row and gives noNode, which canPlace refuses as a target.
NodeId nodeOf(int row)
{
    return row ? elem(row).nodeAddress : noNode;
}

RelCode relCodeOf(DropRelation relation)
{
    // OntoBar links like OnlyChild and differs in what happens to the target's label. The other
    // relations are cast, so their values have to agree with those of RelCode.
    return relation == DropRelation::OntoBar ? RelCode::OnlyChild : static_cast<RelCode>(relation);
}

bool canPlace(NodeId source, NodeId target, DropRelation relation)
{
    return isNode(source) && target != noNode && relation != DropRelation::None;
}

/// An element placed right after a labelled one takes over its link, so that it stands before the bar.
void takeLabel(NodeId placed, NodeId target, DropRelation relation)
{
    // A target labelled 5 ends with 0 and the placed node with 5. OntoBar fails this test although
    // it links as OnlyChild, so there the target keeps its label.
    if (const int label = labelOf(target); relation == DropRelation::OnlyChild && label != 0) {
        setLabelUndo(target, 0);
        setLabelUndo(placed, label);
    }
}

void placeNew(NodeId node, NodeId target, DropRelation relation)
{
    linkDetached(node, target, relCodeOf(relation));
    takeLabel(node, target, relation);
}

void placeSubtree(NodeId root, NodeId target, DropRelation relation)
{
    // moveSubtree hands the target's label on, but behind a bar it has to stay.
    const int keptLabel = relation == DropRelation::OntoBar ? labelOf(target) : 0;
    // With OntoBar and label 5, the target goes to 0 for the move and back to 5 after it, so
    // moveSubtree finds nothing to hand on.
    if (keptLabel)
        setLabelUndo(target, 0);
    moveSubtree(root, target, relCodeOf(relation));
    if (keptLabel)
        setLabelUndo(target, keptLabel);
}

bool inWebLinks()
{
    return documents().shown == webLinksDocSlot;
}

/// Places and transitions that come from the palette are numbered as they go in.
CopyPurpose copyPurpose()
{
    Interaction& interaction = shell().interaction();
    return interaction.state == UiState::InsertPending ? CopyPurpose::LoopInsertion : CopyPurpose::Plain;
}

/// An arc goes with the element that it leaves, and a connector with the one element that it leads to.
void detachElement(NodeId node)
{
    // A node without a row is detached alone. The arc and the connector are found through the row,
    // which describes the latest expansion, so the venue has to be expanded between two deletions.
    if (const int row = rowOfNode(node)) {
        const Element& element = elem(row);
        if (element.pass != 0 && elem(element.pass).is(ElemType::Arc))
            detachNode(nodeOf(element.pass));
        if (element.groupParent != 0 && elem(element.groupParent).is(ElemType::Connector) && element.fork == 0)
            detachNode(nodeOf(element.groupParent));
    }
    detachNode(node);
}

void detachMenuElement()
{
    // Without a menu element nothing is detached, and the replacing commands still add their link.
    if (const NodeId node = nodeOf(shell().interaction().menuElement))
        detachNode(node);
}

void stepJournal(bool (*step)(EditJournal*))
{
    Interaction& interaction = shell().interaction();
    // Committing can add a step to the journal, so it comes first; Undo then takes back the text
    // just typed.
    endElementEdit();
    if (interaction.dropPending() && interaction.state != UiState::InsertPending)
        interaction.cancelPending(); // the picked node may be about to leave the tree
    if (step(editedJournal())) {
        if (canvasView().has(CanvasFlag::SheetMode)) {
            sheetJournalStepped();
            shell().redraw(Pane::Sheet);
        } else {
            showEditedDiagram();
        }
    }
    refreshUndoControls();
}

} // namespace

void showEditedDiagram()
{
    Interaction& interaction = shell().interaction();
    forgetCurrentItem(interaction);
    refreshVenue(ExpandMode::Repeat);
}

void refreshUndoControls()
{
    refreshUndoMenu();
}

void undoLastEdit()
{
    stepJournal(undoEdit);
}

void redoLastEdit()
{
    stepJournal(redoEdit);
}

NodeId moveBranch(NodeId source, int target, DropRelation relation)
{
    const NodeId place = nodeOf(target);
    if (!canPlace(source, place, relation))
        return noNode;
    // A branch linked below one of its own nodes would form a ring cut off from the tree, so the
    // move stops before a step is opened.
    if (isInSubtree(place, source)) {
        printOut("!A branch cannot be moved into itself.\n");
        return noNode;
    }
    undoable([&] { placeSubtree(source, place, relation); });
    return source;
}

NodeId pasteBranch(NodeId source, int target, DropRelation relation)
{
    const NodeId place = nodeOf(target);
    if (!canPlace(source, place, relation))
        return noNode;
    NodeId copy = noNode;
    undoable([&] {
        copy = copySubtree(source);
        placeSubtree(copy, place, relation);
        // With Replace the copied head is detached again after placing, unless it is a rule, so
        // the returned node need not stand in the tree.
        if (relation == DropRelation::Replace && typeOf(copy) != ElemType::Rule) // a rule's head is gone already
            detachNode(copy);
    });
    return copy;
}

NodeId moveElement(NodeId source, int target, DropRelation relation)
{
    const NodeId place = nodeOf(target);
    // A single node leaves its children behind, so its own descendants are allowed as targets,
    // unlike in moveBranch.
    if (!canPlace(source, place, relation) || source == place)
        return noNode;
    undoable([&] {
        linkNode(source, place, relCodeOf(relation));
        takeLabel(source, place, relation);
    });
    return source;
}

NodeId insertElementCopy(NodeId source, int target, DropRelation relation)
{
    return insertElementCopyAtNode(source, nodeOf(target), relation);
}

NodeId insertElementCopyAtNode(NodeId source, NodeId target, DropRelation relation)
{
    if (!canPlace(source, target, relation))
        return noNode;
    const NodeId copy = copyNodeLine(source, inWebLinks(), copyPurpose(), shell().interaction().hover.element);
    undoable([&] { placeNew(copy, target, relation); });
    return copy;
}

NodeId insertWrappedCopy(NodeId source, int target, DropRelation relation)
{
    const NodeId place = nodeOf(target);
    if (!canPlace(source, place, relation))
        return noNode;
    const NodeId wrapper = newTextNode(AttrLine(ElemType::Connector, "").str());
    const NodeId copy = copyNodeLine(source, inWebLinks(), copyPurpose(), shell().interaction().hover.element);
    // The wrapper goes in first because the copy is linked below it. With OnlyChild and a target
    // labelled 5, the first call moves the 5 to the wrapper and the second moves it on to the
    // copy.
    undoable([&] {
        placeNew(wrapper, place, relation);
        placeNew(copy, wrapper, DropRelation::OnlyChild);
    });
    return copy;
}

NodeId dropCopyAtMouse(NodeId source, int target, DropRelation relation)
{
    Interaction& interaction = shell().interaction();
    constexpr int pnlX = 2, pnlY = 3;
    const NodeId place = nodeOf(target);
    if (!canPlace(source, place, relation))
        return noNode;
    const NodeId copy = copyNodeLine(source, inWebLinks());
    AttrLine line = parseNodeAttrs(copy);
    PnlValues pnl = line.pnl().value_or(PnlValues{});
    // With the mouse at x 300, the target at 120 and a scroll of 40, the stored x is 220.
    pnl[pnlX] = interaction.mouse.x - elem(target).x + documents().current().scrollX;
    pnl[pnlY] = interaction.mouse.y - elem(target).y + documents().current().scrollY;
    // The copy is not linked yet, so its line is rewritten without the journal; placing it is the
    // recorded step.
    setLine(copy, line.setPnl(pnl).set("id", "").str());
    undoable([&] { placeNew(copy, place, relation); });
    return copy;
}

NodeId changeElementType(NodeId source, int target)
{
    const NodeId node = nodeOf(target);
    if (!canPlace(source, node, DropRelation::Replace))
        return noNode;
    assignUndoId(node); // Redo brings back the whole line, and a later edit of the title looks for the id in it
    const RlValues model = rlOf(source);
    // Starting from the target's own values keeps everything but the type and the builtin name.
    RlValues values = rlOf(node);
    values.type = model.type;
    values.builtinName = model.builtinName;
    undoable([&] { setLineUndo(node, parseNodeAttrs(node).setRl(values).str()); });
    return node;
}

void deleteBranch(NodeId node)
{
    if (isNode(node))
        undoable([&] { moveSubtree(node, noNode, RelCode::None); });
}

void deleteElement(NodeId node)
{
    if (isNode(node))
        undoable([&] { detachElement(node); });
}

void deletePicked()
{
    Interaction& interaction = shell().interaction();
    std::vector<PickedElement> doomed = interaction.pickList;
    // An empty list falls back on the picked node, provided its row does not lie before the
    // current level's first row.
    if (doomed.empty() && rowOfNode(interaction.drop.node) >= levelFirst[curLevel])
        doomed.push_back({interaction.drop.node, false});
    interaction.cancelPending();
    interaction.curElement = noRow;
    if (!doomed.empty()) {
        undoable([&] {
            for (const auto [node, withBranch] : doomed) {
                if (rowOfNode(node) == 0) // it went with an earlier one
                    continue;
                if (withBranch || typeOf(node) == ElemType::Rule)
                    deleteBranch(node);
                else
                    deleteElement(node);
                // The next pass relies on fresh rows: rowOfNode tells whether a node already went
                // with an earlier branch, and detachElement reads the neighbours from its row.
                expandVenue(ExpandMode::Repeat);
            }
        });
    }
    showEditedDiagram();
}

void linkForward(int from, int to)
{
    undoableAndShown([&] { makeJumpNode(from, to); });
}

void linkForwardReplacing(int from, int to)
{
    undoableAndShown([&] {
        makeJumpNode(from, to);
        detachMenuElement();
    });
}

void linkBackward(int from, int to)
{
    // The venue is not expanded here, so the rows are out of date until the caller does it.
    undoable([&] { appendJumpNode(from, to); });
}

void linkBackwardReplacing(int from, int to)
{
    undoableAndShown([&] {
        appendJumpNode(from, to);
        detachMenuElement();
    });
}

void replaceByLoop(int from, int to)
{
    undoableAndShown([&] { replaceByLink(from, to); });
}

void joinElements(int a, int b)
{
    undoable([&] { joinLabels(a, b); });
    expandVenue(ExpandMode::Repeat);
}

void insertSucceed(int row, int passTarget)
{
    undoableAndShown([&] { insertLabelNode(row, passTarget); });
}

void insertLoop(int row, int target, LoopKind kind, DropRelation relation)
{
    Interaction& interaction = shell().interaction();
    const NodeId model = nodeOf(kind == LoopKind::Jump ? jumpTemplateRow : waitTemplateRow);
    const NodeId place = nodeOf(row);
    // Both ends are kept as nodes because the expansion inside the edit can renumber the rows.
    const NodeId continuation = nodeOf(target);
    // Cleared before the checks, so wiring ends even when nothing can be placed.
    interaction.clearSelection();
    if (model == noNode) {
        printOut("!The palette has no element to link with.\n");
        return;
    }
    if (!canPlace(model, place, relation))
        return;
    undoable([&] {
        const NodeId copy = copyNodeLine(model, inWebLinks(), CopyPurpose::LoopInsertion, interaction.hover.element);
        placeNew(copy, place, relation);
        // The copy gets its row from this expansion, and joinLabels works on rows. If either node
        // has no row afterwards, the copy stays in place unjoined.
        expandVenue(ExpandMode::Repeat);
        const int copyRow = rowOfNode(copy);
        const int targetRow = rowOfNode(continuation);
        if (copyRow != 0 && targetRow != 0)
            joinLabels(copyRow, targetRow);
    });
    expandVenue(ExpandMode::Repeat);
}

void breakRightConnection(int row)
{
    const NodeId node = nodeOf(row);
    if (node == noNode)
        return;
    // Label bits outside labelMask do not count as a connection, though breaking a real one clears
    // them too.
    if ((labelOf(node) & labelMask) == 0) {
        printOutf("?\"%s\" has no right connection to break: it joins no other element.\n", elemTitle(row));
        return;
    }
    undoableAndShown([&] { setElemLabelUndo(row, 0); });
}

void makeZeroOrMore(int row)
{
    undoableAndShown([&] { insertTargetNode(row); });
}

void makeOptional(int row)
{
    // The leaf goes in before the menu element is detached, both within one step.
    undoableAndShown([&] {
        appendLeafNode(row);
        detachMenuElement();
    });
}

} // namespace tavrik
