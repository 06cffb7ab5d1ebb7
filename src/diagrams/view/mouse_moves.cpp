/*
 * Turns a mouse position into a continued drag or a newly hovered row, and wheel notches into
 * scrolling. A move that continues no drag runs through an ordered chain of hover steps, which
 * ends at the first step to return true; such a step also hides whatever lies beneath it. The
 * steps share the Interaction: they read its state, anchor and edit row, and pass the row they
 * find to setCurrentItem. Sheet mode bypasses the chain and has its own handlers.
 */
#include "diagrams/view/mouse_moves.h"

#include "data/view/sheet_clicks.h"
#include "data/view/sheet_scrolling.h"
#include "diagrams/drags.h"
#include "diagrams/dropping.h"
#include "diagrams/element_edit.h"
#include "diagrams/hit_test.h"
#include "diagrams/hover.h"
#include "diagrams/open_panels.h"
#include "diagrams/palette.h"
#include "diagrams/scrolling.h"
#include "diagrams/view/system_buttons.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "panels/frame_items.h"
#include "shell/canvas_geometry.h"
#include "shell/cursor_kind.h"
#include "shell/edit_buffer.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/shell.h"
#include "ui/editor_canvas.h"

namespace tavrik {
namespace {

bool underMouse(Interaction& interaction, const Rect& rect)
{
    return touches(rect, interaction.mouse.x, interaction.mouse.y);
}

// The strip is not drawn while a row is edited or its flag is off, yet its box keeps the last
// place. Both checks keep that old box from catching the mouse.
bool mouseInStrip(Interaction& interaction)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    return canvasView().has(CanvasFlag::SideStrip) && interaction.edit.row == 0 &&
           underMouse(interaction, geometry.strip.box);
}

/// The element drawn last under the mouse. The hovered one reaches further right, over its wiring handle.
int elementUnderMouse(Interaction& interaction, int hoverReach)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    for (int row = geometry.shownEnd - 1; row >= geometry.firstShown; --row) {
        const Element& element = elem(row);
        if (isGroupBox(element) || !geometry.takesRow(element))
            continue;
        Rect box = paintedRect(element);
        // The extra reach depends on the row hovered by an earlier move, so the mouse gets to the
        // handle by crossing the element first. Coming from the right, the handle area does not
        // count.
        box.right += row == interaction.hover.element ? hoverReach : 0;
        if (underMouse(interaction, box))
            return row;
    }
    // Zero means that nothing was hit, so callers can test the row directly in an if.
    return 0;
}

void hoverWithZone(Interaction& interaction, int row)
{
    // The border itself counts as text: with left at 100 and a zone 16 wide, 115 is the icon and
    // 116 the text.
    interaction.hitZone = interaction.mouse.x < elem(row).left + iconZoneWidth ? HitZone::TitleIcon : HitZone::Text;
    setCurrentItem(interaction, row);
}

// Each of these returns whether it has dealt with the move.

bool hoverScrollButtons(Interaction& interaction)
{
    if (!interaction.stripButtons.shown)
        return false;
    for (int row = fixedRow::scrollTop; row <= fixedRow::scrollEnd; ++row) {
        if (underMouse(interaction, paintedRect(elem(row)))) {
            setCurrentItem(interaction, row);
            return true;
        }
    }
    // The column spans from the first button to the last, gaps included. Over a gap the move is
    // used up without a new hovered row, so the elements behind the buttons do not light up.
    Rect column = paintedRect(elem(fixedRow::scrollEnd));
    column.top = elem(fixedRow::scrollTop).top;
    return underMouse(interaction, column);
}

bool hoverOpenPanels(Interaction& interaction)
{
    // With an anchor set, no member is looked up, and the panels waiting for the mouse to leave
    // are closed even if it is over one of them.
    if (const int member = interaction.anchor == 0 ? groupMemberAt(interaction.mouse.x, interaction.mouse.y) : 0) {
        interaction.curElement = ElementRow{member};
        setCurrentItem(interaction, member);
        return true;
    }
    closePanelsWaitingFor(PanelClosing::OnLeave);
    return false;
}

bool hoverWhileWiring(Interaction& interaction)
{
    if (interaction.state != UiState::Wiring)
        return false;
    // Over empty canvas the hovered row stays as it was, but the move still ends here, so neither
    // palette nor drop handling sees it while wiring.
    if (const int row = elementUnderMouse(interaction, 0))
        setCurrentItem(interaction, row);
    return true;
}

bool hoverPalette(Interaction& interaction)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // The strip uses up the move even between its members or while an insertion is pending, when
    // no member may be hovered.
    if (mouseInStrip(interaction)) {
        if (const int member = interaction.state == UiState::InsertPending
                                   ? 0
                                   : stripMemberAt(geometry.strip, interaction.mouse.x, interaction.mouse.y))
            hoverWithZone(interaction, member);
        return true;
    }
    const int button = interaction.state == UiState::InsertPending ? 0 : operatorButtonUnderMouse();
    if (button != 0)
        setCurrentItem(interaction, button);
    return button != 0;
}

bool hoverDropPlace(Interaction& interaction)
{
    if (!interaction.dropPending())
        return false;
    if (canvasView().has(CanvasFlag::SideStrip))
        chooseDropPlace(interaction.drop, interaction.mouse.x, interaction.mouse.y);
    // mouseMoved has reset the relation to None, so this cursor appears unless chooseDropPlace has
    // just found a place.
    if (interaction.drop.relation == DropRelation::None) {
        setCursorKind(CursorKind::NoDrop);
        return true;
    }
    setCursorKind(interaction.drop.relation == DropRelation::Replace ? CursorKind::Replace : CursorKind::Drop);
    setCurrentItem(interaction, interaction.drop.target);
    return true;
}

bool hoverWhileEditing(Interaction& interaction)
{
    // Rows from firstPanelRow on go through the ordinary element hover even while they are edited.
    if (interaction.edit.row == 0 || interaction.edit.row >= firstPanelRow)
        return false;
    // The edit box is tested before the edited row, so it wins where the two overlap.
    if (underMouse(interaction, paintedRect(elem(fixedRow::editBox))))
        setCurrentItem(interaction, fixedRow::editBox);
    else if (underMouse(interaction, paintedRect(elem(interaction.edit.row))))
        setCursorKind(CursorKind::IBeam);
    return true;
}

bool hoverElements(Interaction& interaction)
{
    if (const int row = elementUnderMouse(interaction, wireHandleWidth)) {
        hoverWithZone(interaction, row);
    } else {
        interaction.hitZone = HitZone::Text;
        setCurrentItem(interaction, fixedRow::noHover);
    }
    return true;
}

void hover(Interaction& interaction)
{
    // The order is the priority. While wiring, for example, a mouse over the strip still ends at
    // hoverWhileWiring and no palette member is hovered.
    for (const auto step : {hoverScrollButtons, hoverOpenPanels, hoverWhileWiring, hoverPalette, hoverDropPlace,
                            hoverWhileEditing, hoverElements}) {
        if (step(interaction))
            return;
    }
}

// Returns false when the button is down but nothing is being dragged, and mouseMoved then goes on
// to hover. The marker comes first because it can be dragged in both modes.
bool drag(Interaction& interaction)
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
    } else if (interaction.curElement == 0) {
        interaction.stripButtons.shown = false;
        dragBackground(interaction);
    } else if (interaction.edit.caret != 0) {
        interaction.edit.caret = caretUnderMouse(interaction.mouse, interaction.edit.row);
    } else {
        return false;
    }
    redrawActiveCanvas();
    return true;
}

} // namespace

void mouseMoved(Interaction& interaction, bool leftButtonDown)
{
    // Reset on each move, before any drag is followed, so a drop place found earlier does not
    // outlive the position it was found for.
    interaction.drop.relation = DropRelation::None;
    if (leftButtonDown && drag(interaction))
        return;
    if (inSheetMode())
        hoverInSheet();
    else
        hover(interaction);
}

void wheelTurned(Interaction& interaction, int notches)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    interaction.stripButtons.shown = false;
    if (inSheetMode())
        turnWheelInSheet(notches);
    else if (mouseInStrip(interaction))
        scrollSideStrip(geometry.strip, notches);
    else
        scrollDiagramByNotches(notches);
    redrawActiveCanvas();
}

} // namespace tavrik
