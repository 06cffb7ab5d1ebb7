/*
 * Tracks the hovered element or link of the diagram canvas and sets the cursor to match.
 * `setCurrentItem` compares a snapshot of row, hovered element and hit zone with the last one
 * shown and skips the repaint if nothing changed, so `hitZone` must be current before the call.
 * `setCurrentLink` drops that snapshot, so the next item repaints even if it is the same row.
 */
#include "diagrams/hover.h"

#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "diagrams/scrolling.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "panels/lib_slots.h"
#include "shell/cursor_kind.h"
#include "shell/hit_zone.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

bool mouseOnWiringButton(Point mouse)
{
    return touches(paintedRect(elem(fixedRow::wireLeft)), mouse.x, mouse.y) ||
           touches(paintedRect(elem(fixedRow::wireRight)), mouse.x, mouse.y);
}

CursorKind cursorOver(const Interaction& interaction, int row)
{
    if (row == 0 || row == fixedRow::noHover)
        return CursorKind::Arrow;
    if (row == interaction.edit.row)
        return interaction.hitZone == HitZone::TitleIcon ? CursorKind::Hand : CursorKind::IBeam;
    const bool takesWire = !elem(row).is(ElemType::Arc) && !elem(row).is(ElemType::Jump);
    return interaction.state == UiState::Wiring && takesWire && !mouseOnWiringButton(interaction.mouse)
               ? CursorKind::Cross
               : CursorKind::Hand;
}

void hoverOver(Interaction& interaction, int row)
{
    Hover& hover = interaction.hover;
    if (row == 0)
        hover.stage = HoverStage::None;
    else if (!isScrollButton(row) && (!hover.lastShown || hover.lastShown->row != row))
        hover.stage = HoverStage::Changed;

    interaction.hover.element = row;
    // Over the element being edited, the element described before stays in place.
    if (row == 0 || row != interaction.edit.row)
        interaction.infoElement = row;
    if (!isScrollButton(row))
        interaction.stripButtons.shown = false;
    if (row == 0 || !interaction.dropPending())
        setCursorKind(cursorOver(interaction, row));
}

void markLink(Hover& hover, int slot)
{
    // The old mark goes before `linkSlot` changes. Slot 0 stands for no link and is not marked
    // here.
    libSlots.at(hover.linkSlot).mark = 0;
    hover.linkSlot = slot;
    libSlots.at(hover.linkSlot).mark = slot != 0;
}

} // namespace

void setCurrentItem(Interaction& interaction, int row)
{
    const bool buttonsWereShown = interaction.stripButtons.shown;
    Hover& hover = interaction.hover;
    markLink(hover, 0);
    // A connector does not become the hovered element; the former one stays and goes into the
    // snapshot below.
    if (row == 0 || !elem(row).is(ElemType::Connector))
        hoverOver(interaction, row);

    // For row 0 the zone is fixed to Text, so a zone left from the last hit test cannot cause a
    // repaint.
    const Hover::Shown shown{row, interaction.hover.element, row ? interaction.hitZone : HitZone::Text};
    if (shown == hover.lastShown && buttonsWereShown == interaction.stripButtons.shown)
        return;
    hover.lastShown = shown;
    shell().redraw(Pane::Diagram);
}

void setCurrentLink(Interaction& interaction, int slot)
{
    markLink(interaction.hover, slot);
    forgetCurrentItem(interaction);
    shell().redraw(Pane::Diagram);
}

void forgetCurrentItem(Interaction& interaction)
{
    interaction.hover.lastShown.reset();
}

} // namespace tavrik
