/*
 * Picks elements and undoes a pending pick or drop. A pick marks the element's row and records its
 * node in pickList, from which unpickAll later finds the marks to remove.
 */
#include "shell/interaction.h"

#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

constexpr Flags<ElemFlag> pickMarks{ElemFlag::Picked, ElemFlag::PickedWithBranch};

} // namespace

void clearDependencyMarks()
{
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row)
        elem(row).flags.clear(ElemFlag::Marked);
}

void Interaction::clearSelection()
{
    anchor = 0;
    clearDependencyMarks();
    state = UiState::Idle;
}

void Interaction::cancelPending()
{
    unpickAll();
    clearSelection();
    drop.relation = DropRelation::None;
}

void Interaction::pickElement(int row, bool withBranch, UiState pending)
{
    // Must come first: it empties pickList and sets state to Idle, which would undo the
    // assignments below.
    cancelPending();
    Element& element = elem(row);
    element.flags.set(ElemFlag::Picked);
    element.flags.set(ElemFlag::PickedWithBranch, withBranch);
    drop.node = element.nodeAddress;
    pickList.push_back({drop.node, withBranch});
    anchor = row;
    pickTab = documents().shown;
    state = pending;
}

void Interaction::unpickAll()
{
    for (const PickedElement& picked : pickList) {
        // A picked node may no longer have a row, so the marks are cleared on the row if there is
        // one, and separately in the node's stored flags.
        if (const int row = rowOfNode(picked.node))
            elem(row).flags.clear(pickMarks);
        if (!isNode(picked.node))
            continue;
        if (const Flags<ElemFlag> stored = rlOf(picked.node).flags; stored.has(pickMarks))
            setFlags(picked.node, stored.without(pickMarks));
    }
    pickList.clear();
}

} // namespace tavrik
