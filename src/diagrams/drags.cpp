/*
 * Runs three kinds of mouse drag, each in the same three stages. A begin function notes the row,
 * saves the starting position or size and sets the state that tells the later stages which drag is
 * under way. While the mouse moves, `followDrag` works out each value anew from that saved start
 * plus the whole offset from the press point, so rounding never adds up. `finishDrag` then stores
 * the outcome, snapping frame controls and sizes to the grid.
 */
#include "diagrams/drags.h"

#include "diagrams/branches.h"
#include "diagrams/element_edit.h"
#include "diagrams/frame_items.h"
#include "diagrams/interaction.h"
#include "diagrams/open_panels.h"
#include "elements/element_rows.h"
#include "panels/venue_expansion.h"
#include "shell/flag_words.h"
#include "shell/shell.h"

#include <algorithm>

namespace tavrik {
namespace {

constexpr int gridStep = 4;

/// Calls `visit(row, element)` for the rows of the dragged element's rule.
template <typename Visit>
void forEachInDraggedRule(int draggedRow, Visit visit)
{
    // A `ruleHead` of 0 marks a row that is itself the head. The end is taken once, before the
    // first visit.
    const int head = elem(draggedRow).ruleHead ? elem(draggedRow).ruleHead : draggedRow;
    for (int row = head, end = ruleEnd(head); row < end; ++row)
        visit(row, elem(row));
}

void followGroupDrag(int draggedRow, int dx, int dy)
{
    forEachInDraggedRule(draggedRow, [=](int, Element& element) {
        if (isGroupBox(element)) {
            element.x = element.mouseWorkA + dx;
            element.y = element.mouseWorkB + dy;
        }
    });
}

void followFrameDrag(int draggedRow, int dx, int dy)
{
    forEachInDraggedRule(draggedRow, [=](int, Element& element) {
        if (element.flags.has(ElemFlag::Selected)) {
            element.pnl3 = element.mouseWorkA + dx;
            element.pnl4 = element.mouseWorkB + dy;
        }
    });
}

void finishFrameDrag(int draggedRow)
{
    // Under any other head, nothing is snapped or stored here.
    if (!elem(elem(draggedRow).ruleHead).is(ElemType::Frame))
        return;
    forEachInDraggedRule(draggedRow, [](int row, Element& element) {
        if (element.flags.has(ElemFlag::Selected)) {
            element.pnl3 = snapToGrid(element.pnl3);
            element.pnl4 = snapToGrid(element.pnl4);
            putElem(row);
        }
    });
}

void finishResize(int draggedRow)
{
    Element& element = elem(draggedRow);
    element.pnl1 = snapToGrid(element.pnl1);
    element.pnl2 = snapToGrid(element.pnl2);
    putElem(draggedRow);
    shell().interaction().curElement = 0;
}

} // namespace

int snapToGrid(int value)
{
    // The second modulo keeps the rest within 0 to 3 for negative values too: -3 gives rest 1 and
    // snaps to -4. A rest of exactly half a step goes up, so 6 becomes 8.
    const int rest = (value % gridStep + gridStep) % gridStep;
    return value - rest + (rest < gridStep / 2 ? 0 : gridStep);
}

void beginGroupDrag(Interaction& interaction, int row)
{
    interaction.draggedRow = row;
    forEachInDraggedRule(row, [](int, Element& element) {
        element.mouseWorkA = element.x;
        element.mouseWorkB = element.y;
    });
    interaction.hover.element = 0;
    interaction.state = UiState::GroupDrag;
}

void beginFrameDrag(Interaction& interaction, int row)
{
    endElementEdit();
    // `followFrameDrag` moves each Selected row of the rule from its own saved start, and only
    // this row's start is saved here, so older marks have to go first.
    clearMarks(row);
    interaction.draggedRow = interaction.curElement = row;
    Element& element = elem(row);
    element.flags.set(ElemFlag::Selected);
    element.mouseWorkA = element.pnl3;
    element.mouseWorkB = element.pnl4;
    sys1Flags.set(Sys1::MarksShown);
    interaction.state = UiState::FrameDrag;
}

void beginResize(Interaction& interaction, int row)
{
    interaction.draggedRow = row;
    const Element& element = elem(row);
    // A `pnl1` or `pnl2` of 0 holds no size, so the drag starts from the element's present extent
    // instead.
    interaction.resizeFrom.width = element.pnl1 ? element.pnl1 : element.right - element.left;
    interaction.resizeFrom.height = element.pnl2 ? element.pnl2 : element.bottom - element.top;
    interaction.state = UiState::Resize;
}

bool followDrag(Interaction& interaction)
{
    const int draggedRow = interaction.draggedRow;
    const int dx = interaction.mouse.x - interaction.band.from.x;
    const int dy = interaction.mouse.y - interaction.band.from.y;
    switch (interaction.state) {
    case UiState::GroupDrag:
        followGroupDrag(draggedRow, dx, dy);
        return true;
    case UiState::FrameDrag:
        followFrameDrag(draggedRow, dx, dy);
        return true;
    case UiState::Resize:
        // One grid step is the least size: a width of 40 dragged by -60 gives 4, not -20, and 4
        // stays 4 when snapped.
        elem(draggedRow).pnl1 = std::max(gridStep, interaction.resizeFrom.width + dx);
        elem(draggedRow).pnl2 = std::max(gridStep, interaction.resizeFrom.height + dy);
        return true;
    default:
        return false;
    }
}

void finishDrag(Interaction& interaction)
{
    const int draggedRow = interaction.draggedRow;
    switch (interaction.state) {
    case UiState::GroupDrag:
        interaction.curElement = interaction.hover.element;
        setListEntry(draggedRow, elem(draggedRow).x, elem(draggedRow).y);
        break;
    case UiState::FrameDrag:
        finishFrameDrag(draggedRow);
        // Comes after the snapping, so that the layout is built from the final positions.
        relayoutVenue();
        break;
    case UiState::Resize:
        finishResize(draggedRow);
        relayoutVenue();
        break;
    default:
        return;
    }
    interaction.clearSelection();
}

} // namespace tavrik
