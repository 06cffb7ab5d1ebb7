/*
 * Receives the presses, releases and double clicks of both mouse buttons and passes them to the
 * diagram, the sheet, the palette, the scroll buttons or the viewport marker. A press first
 * records its origin and hit, then goes through the handlers in a fixed order, and the first that
 * claims it usually ends the search. In the diagram the order is groups, an open edit, a pending
 * drop or wiring, and last the ordinary click. The Interaction carries the state from a press to
 * later events, so these early exits decide what a release or the next press finds.
 */
#include "diagrams/view/mouse_buttons.h"

#include "automata/interpreter.h"
#include "data/view/sheet_clicks.h"
#include "data/view/sheet_menus.h"
#include "diagrams/branches.h"
#include "diagrams/drags.h"
#include "diagrams/dropping.h"
#include "diagrams/element_edit.h"
#include "diagrams/hit_test.h"
#include "diagrams/open_panels.h"
#include "diagrams/scrolling.h"
#include "diagrams/view/context_menus.h"
#include "diagrams/view/element_clicks.h"
#include "diagrams/view/system_buttons.h"
#include "diagrams/wiring.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "panels/frame_items.h"
#include "panels/venue_expansion.h"
#include "shell/canvas_geometry.h"
#include "shell/edit_buffer.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/editor_canvas.h"
#include "ui/picker.h"

namespace tavrik {
namespace {

/// From a double click to the corner of the scroll buttons, which puts "Down" under the mouse.
constexpr Point scrollButtonsOffset{30, 60};

/// Notes where a press began, and finds what it fell on.
HitCode beginPress(Interaction& interaction)
{
    interaction.band.from.x = interaction.mouse.x;
    interaction.band.from.y = interaction.mouse.y;
    interaction.press.origin.x = documents().current().scrollX;
    interaction.press.origin.y = documents().current().scrollY;
    // The hovered element answers for its whole row, but the hover stands still during an edit.
    if (interaction.edit.row != 0 &&
        !touches(paintedRect(elem(interaction.hover.element)), interaction.mouse.x, interaction.mouse.y))
        interaction.hover.element = ElementRow{fixedRow::noHover};
    // The hit test is given the whole Interaction, so the hover has to be corrected before this
    // call.
    const HitCode hit = hitTest(interaction, interaction.mouse.x, interaction.mouse.y);
    interaction.curElement = ElementRow{hit.row};
    return hit;
}

void pressGroup(Interaction& interaction, HitCode hit)
{
    interaction.drop.relation = DropRelation::None;
    interaction.runRuleElement = hit.row;
    moveEntryToEnd(hit.row);
    const Element& element = elem(hit.row);
    // Entry is tested first, so a head starts a drag even if it is also an edit field or a button.
    // A button without a pass does nothing.
    if (element.routeFlags.has(RouteFlag::Entry))
        beginGroupDrag(interaction, hit.row);
    else if (isEditField(element))
        beginElementEdit(hit.row);
    else if (itemKind(element) == ItemKind::Button && element.pass != 0)
        runAutomaton(element.pass);
}

/// The click that a move, copy, insert or wiring waits for. False when the press is an ordinary one after all.
bool completePending(Interaction& interaction, HitCode hit)
{
    if (interaction.state == UiState::Wiring) {
        // A press beside both wire handles is handled as an ordinary one, and the wiring goes on
        // waiting.
        if (hit.row != fixedRow::wireLeft && hit.row != fixedRow::wireRight)
            return false;
        finishWiring(interaction, interaction.hover.element,
                     hit.row == fixedRow::wireLeft ? WireSide::Left : WireSide::Right);
        return true;
    }
    if (!interaction.dropPending())
        return false;

    chooseDropPlace(interaction.drop, interaction.mouse.x, interaction.mouse.y);
    const bool inserting = interaction.state == UiState::InsertPending;
    // An insertion normally needs a target, but an empty level has none to offer, so there it goes
    // ahead without one. Moves and copies need a target in any case. Without a place the press is
    // still used up and the operation stays pending.
    if (inserting && (interaction.drop.target != 0 || levelFirst[curLevel] == levelEnd[curLevel])) {
        insertPaletteEntry(interaction);
    } else if (interaction.drop.target != 0) {
        dropPicked(interaction);
    } else { // the background can still be dragged to reach the place
        interaction.curElement = noRow;
        showWholeMarker();
    }
    return true;
}

void commitOpenProperties(EditorCanvas& canvas)
{
    // The flags say what the Formula pane holds, so they are cleared only after the commit that
    // depends on them. An element takes precedence over a cell if both are set.
    if (settings().sys2Flags.has(Sys2::ElementInFormula)) {
        endElementEdit(EditEnd::CommitFormula);
        relayoutVenue();
        shell().setFileMenu("Diagram");
        canvas.setFocus();
    } else if (settings().sys2Flags.has(Sys2::CellInFormula)) {
        applyElementProperty(fixedRow::cellEditor);
    }
    settings().sys2Flags.clear({Sys2::ElementInFormula, Sys2::CellInFormula});
}

void pressBackground(Interaction& interaction, EditorCanvas& canvas)
{
    endElementEdit();
    commitOpenProperties(canvas);
    shell().setToolbarContext(true);
    interaction.properties.formulaElement = interaction.dragElement = 0;
    interaction.curElement = noRow;
    closePicker();
    // A wiring survives a press on the background: its state and anchor stay as they are.
    if (interaction.state != UiState::Wiring) {
        showWholeMarker();
        interaction.state = UiState::Background;
        interaction.anchor = 0;
    }
}

void pressWhileIdle(Interaction& interaction, HitCode hit, const Click& click)
{
    if (hit.kind == HitKind::FoldBox && !inPetriNet(hit.row))
        toggleFold(interaction, hit.row);
    else if (hit.kind == HitKind::ResizeHandle)
        beginResize(interaction, hit.row);
    else if (hit.kind == HitKind::Element)
        clickElement(hit.row, click.control);
    else
        pressBackground(interaction, click.canvas);
}

void pressDiagram(Interaction& interaction, HitCode hit, const Click& click)
{
    // Groups come first, even during an edit or a pending drop. Each later step returns when it
    // takes the press, so waiting panels close only after a press that reached the end. An Inert
    // element swallows the click itself but still lets them close.
    if (hit.kind == HitKind::GroupMember || (hit.row != 0 && isGroupBox(elem(hit.row)))) {
        pressGroup(interaction, hit);
        return;
    }
    interaction.runRuleElement = 0;
    if (interaction.edit.row != 0 && interaction.edit.row < firstPanelRow) {
        clickWhileEditing(hit);
        return;
    }
    if (completePending(interaction, hit))
        return;

    if (hit.row == 0 || !elem(hit.row).is(ElemType::Inert))
        pressWhileIdle(interaction, hit, click);
    closePanelsWaitingFor(PanelClosing::OnClick);
}

/// A press on anything but one of the buttons puts them away.
bool pressScrollButtons(Interaction& interaction, HitCode hit)
{
    // The result tells leftPress whether to stop: a press elsewhere hides the buttons and then
    // goes on as an ordinary press. "Down" first tries to fetch the next page and scrolls only if
    // that returns false.
    const bool onButton = hit.kind == HitKind::Button && isScrollButton(hit.row);
    if (onButton && !(hit.row == fixedRow::scrollDown && fetchNextPage()))
        pressScrollButton(hit.row);
    interaction.stripButtons.shown = onButton;
    redrawActiveCanvas();
    return onButton;
}

/// True when the marker was being dragged, which leaves nothing else to release.
bool releaseMarker(Interaction& interaction)
{
    // Read before restMarker, which is handed the thumb and may change it.
    const bool wasDragged = interaction.thumb.active;
    if (restMarker(interaction.thumb))
        redrawActiveCanvas();
    return wasDragged;
}

} // namespace

void leftPress(const Click& click)
{
    Interaction& interaction = click.canvas.interaction();
    interaction.press.at.x = interaction.mouse.x;
    interaction.press.at.y = interaction.mouse.y;
    // Must come before beginPress, which treats the hover differently while a row is being edited.
    if (interaction.edit.row >= firstPanelRow) // a field of the panel view, which has lost the keyboard
        endElementEdit(EditEnd::CommitTextOnly);
    const HitCode hit = beginPress(interaction);
    // Kept because pressScrollButtons clears the shown flag when the press misses the buttons. The
    // sheet branch below still needs the old value to tell that a pending insertion may be dropped
    // on a cell.
    const bool buttonsWereShown = interaction.stripButtons.shown;
    if (buttonsWereShown && pressScrollButtons(interaction, hit))
        return;

    if (hit.kind == HitKind::ViewportMarker) {
        grabMarker(interaction.thumb);
        redrawActiveCanvas();
    } else if (inSheetMode() && buttonsWereShown && interaction.state == UiState::InsertPending) {
        dropFormulaOnCell();
    } else if (inSheetMode()) {
        pressSheet();
    } else if (hit.kind == HitKind::PaletteEntry) {
        pickPaletteEntry(interaction, hit.row);
    } else if (!pressOperatorButton()) {
        pressDiagram(interaction, hit, click);
    }
}

void leftRelease(Interaction& interaction)
{
    // A dragged marker ends the release here. Otherwise both the sheet and the diagram drag are
    // finished, without asking which mode is on.
    if (releaseMarker(interaction))
        return;
    releaseSheet();
    finishDrag(interaction);
    interaction.runRuleElement = 0;
}

void doubleClick(Interaction& interaction)
{
    const HitCode hit = hitTest(interaction, interaction.mouse.x, interaction.mouse.y);
    if (inSheetMode()) {
        doubleClickSheet();
        return;
    }
    interaction.curElement = ElementRow{hit.row};
    if (hit.kind == HitKind::Element) {
        doubleClickElement(hit.row);
    } else if (hit.kind == HitKind::Button && isScrollButton(hit.row)) { // the second of two quick presses
        pressScrollButtons(interaction, hit);
    } else if (hit.kind == HitKind::Nothing) {
        // A double click at (200, 150) puts the corner of the buttons at (170, 90). The hover is
        // set by hand, since the mouse need not move before the next press.
        interaction.stripButtons.shown = true;
        interaction.stripButtons.at.x = interaction.mouse.x - scrollButtonsOffset.x;
        interaction.stripButtons.at.y = interaction.mouse.y - scrollButtonsOffset.y;
        interaction.hover.element = ElementRow{fixedRow::scrollDown};
        redrawActiveCanvas();
    }
}

void rightPress(const Click& click)
{
    Interaction& interaction = click.canvas.interaction();
    closePicker();
    if (interaction.edit.row >= firstPanelRow)
        endElementEdit(EditEnd::CommitTextOnly);
    const HitCode hit = beginPress(interaction);
    if (inSheetMode())
        showSheetMenu();
    else
        showDiagramMenu(hit, click.control);
}

// Unlike the left button, this redraws whether or not the marker was being dragged, and it
// finishes no drag.
void rightRelease(Interaction& interaction)
{
    releaseMarker(interaction);
    redrawActiveCanvas();
}

} // namespace tavrik
