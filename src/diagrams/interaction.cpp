/*
 * Marks an element as picked for a pending action and undoes it again. `pickElement` marks the row
 * alone, while `unpickAll` clears both rows and stored nodes before the list is emptied.
 */
#include "diagrams/interaction.h"

#include "elements/attr_line.h"
#include "elements/documents.h"
#include "elements/element_rows.h"

namespace tavrik {
namespace {

constexpr Flags<ElemFlag> pickMarks{ElemFlag::Picked, ElemFlag::PickedWithBranch};

} // namespace

void clearDependencyMarks()
{
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row)
        elem(row).flags.clear(ElemFlag::Marked);
}

void clearSelection()
{
    interaction.anchor = 0;
    clearDependencyMarks();
    interaction.state = UiState::Idle;
}

void cancelPending()
{
    unpickAll();
    clearSelection();
    interaction.drop.relation = DropRelation::None;
}

void pickElement(int row, bool withBranch, UiState pending)
{
    // Comes first, as it empties the list and resets the anchor and state that are set below.
    cancelPending();
    Element& element = elem(row);
    element.flags.set(ElemFlag::Picked);
    element.flags.set(ElemFlag::PickedWithBranch, withBranch);
    interaction.drop.node = element.nodeAddress;
    interaction.pickList.push_back({interaction.drop.node, withBranch});
    interaction.anchor = row;
    interaction.pickTab = curDocSlot;
    interaction.state = pending;
}

void unpickAll()
{
    for (const PickedElement& picked : interaction.pickList) {
        // Looked up through the node, since the list holds no rows; a node without a row still has
        // its stored marks cleared.
        if (const int row = rowOfNode(picked.node))
            elem(row).flags.clear(pickMarks);
        if (!isNode(picked.node))
            continue;
        if (const Flags<ElemFlag> stored = rlOf(picked.node).flags; stored.has(pickMarks))
            setFlags(picked.node, stored.without(pickMarks));
    }
    interaction.pickList.clear();
}

} // namespace tavrik
