#include "diagrams/view/mouse_moves.h"

#include "data/view/sheet_clicks.h"
#include "data/view/sheet_scrolling.h"
#include "diagrams/drags.h"
#include "diagrams/dropping.h"
#include "diagrams/edit_buffer.h"
#include "diagrams/element_edit.h"
#include "diagrams/frame_items.h"
#include "diagrams/hit_test.h"
#include "diagrams/hover.h"
#include "diagrams/interaction.h"
#include "diagrams/open_panels.h"
#include "diagrams/palette.h"
#include "diagrams/scrolling.h"
#include "diagrams/view/editor_canvas.h"
#include "diagrams/view/system_buttons.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "shell/cursor_kind.h"
#include "shell/flag_words.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

bool underMouse(const Rect& rect)
{
    return touches(rect, interaction.mouse.x, interaction.mouse.y);
}

bool mouseInStrip()
{
    return canvasView().has(CanvasFlag::SideStrip) && editElement == 0 && underMouse(sideStrip.box);
}

/// The element drawn last under the mouse. The hovered one reaches further right, over its wiring handle.
int elementUnderMouse(int hoverReach)
{
    for (int row = shownEnd - 1; row >= firstShown; --row) {
        const Element& element = elem(row);
        if (isGroupBox(element) || !takesRow(element))
            continue;
        Rect box = paintedRect(element);
        box.right += row == hoverElement ? hoverReach : 0;
        if (underMouse(box))
            return row;
    }
    return 0;
}

void hoverWithZone(int row)
{
    interaction.hitZone = interaction.mouse.x < elem(row).left + iconZoneWidth ? HitZone::TitleIcon : HitZone::Text;
    setCurrentItem(interaction, row);
}

// Each of these returns whether it has dealt with the move.

bool hoverScrollButtons()
{
    if (!interaction.stripButtons.shown)
        return false;
    for (int row = fixedRow::scrollTop; row <= fixedRow::scrollEnd; ++row) {
        if (underMouse(paintedRect(elem(row)))) {
            setCurrentItem(interaction, row);
            return true;
        }
    }
    Rect column = paintedRect(elem(fixedRow::scrollEnd));
    column.top = elem(fixedRow::scrollTop).top;
    return underMouse(column);
}

bool hoverOpenPanels()
{
    if (const int member = interaction.anchor == 0 ? groupMemberAt(interaction.mouse.x, interaction.mouse.y) : 0) {
        curElement = member;
        setCurrentItem(interaction, member);
        return true;
    }
    closePanelsWaitingFor(PanelClosing::OnLeave);
    return false;
}

bool hoverWhileWiring()
{
    if (interaction.state != UiState::Wiring)
        return false;
    if (const int row = elementUnderMouse(0))
        setCurrentItem(interaction, row);
    return true;
}

bool hoverPalette()
{
    if (mouseInStrip()) {
        if (const int member = interaction.state == UiState::InsertPending
                                   ? 0
                                   : stripMemberAt(interaction.mouse.x, interaction.mouse.y))
            hoverWithZone(member);
        return true;
    }
    const int button = interaction.state == UiState::InsertPending ? 0 : operatorButtonUnderMouse();
    if (button != 0)
        setCurrentItem(interaction, button);
    return button != 0;
}

bool hoverDropPlace()
{
    if (!interaction.dropPending())
        return false;
    if (canvasView().has(CanvasFlag::SideStrip))
        chooseDropPlace(interaction.drop, interaction.mouse.x, interaction.mouse.y);
    if (interaction.drop.relation == DropRelation::None) {
        setCursorKind(CursorKind::NoDrop);
        return true;
    }
    setCursorKind(interaction.drop.relation == DropRelation::Replace ? CursorKind::Replace : CursorKind::Drop);
    setCurrentItem(interaction, interaction.drop.target);
    return true;
}

bool hoverWhileEditing()
{
    if (editElement == 0 || editElement >= firstPanelRow)
        return false;
    if (underMouse(paintedRect(elem(fixedRow::editBox))))
        setCurrentItem(interaction, fixedRow::editBox);
    else if (underMouse(paintedRect(elem(editElement))))
        setCursorKind(CursorKind::IBeam);
    return true;
}

bool hoverElements()
{
    if (const int row = elementUnderMouse(wireHandleWidth)) {
        hoverWithZone(row);
    } else {
        interaction.hitZone = HitZone::Text;
        setCurrentItem(interaction, fixedRow::noHover);
    }
    return true;
}

void hover()
{
    for (const auto step : {hoverScrollButtons, hoverOpenPanels, hoverWhileWiring, hoverPalette, hoverDropPlace,
                            hoverWhileEditing, hoverElements}) {
        if (step())
            return;
    }
}

bool drag()
{
    if (interaction.thumb.active) {
        followMarkerDrag(interaction);
        if (inSheetMode())
            scrollSheetToMarker();
        else
            scrollDiagramToMarker();
    } else if (inSheetMode()) {
        dragInSheet();
    } else if (followDrag(interaction)) {
        // The dragged elements have moved.
    } else if (curElement == 0) {
        interaction.stripButtons.shown = false;
        dragBackground(interaction);
    } else if (editBuffer.caret != 0) {
        editBuffer.caret = caretUnderMouse(interaction.mouse, editElement);
    } else {
        return false;
    }
    redrawActiveCanvas();
    return true;
}

} // namespace

void mouseMoved(bool leftButtonDown)
{
    interaction.drop.relation = DropRelation::None;
    if (leftButtonDown && drag())
        return;
    if (inSheetMode())
        hoverInSheet();
    else
        hover();
}

void wheelTurned(int notches)
{
    interaction.stripButtons.shown = false;
    if (inSheetMode())
        turnWheelInSheet(notches);
    else if (mouseInStrip())
        scrollSideStrip(notches);
    else
        scrollDiagramByNotches(notches);
    redrawActiveCanvas();
}

} // namespace tavrik
