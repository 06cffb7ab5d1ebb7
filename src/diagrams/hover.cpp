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

#include <optional>

namespace tavrik {
namespace {

/// What the picture of the hover depends on. The mouse moves far more often than this changes.
struct ShownHover {
    int row = 0;
    int hovered = 0;
    HitZone zone = HitZone::Text;

    bool operator==(const ShownHover&) const = default;
};

std::optional<ShownHover> lastShown = ShownHover{};
int curLibSlot = 0;

bool mouseOnWiringButton(Point mouse)
{
    return touches(paintedRect(elem(fixedRow::wireLeft)), mouse.x, mouse.y) ||
           touches(paintedRect(elem(fixedRow::wireRight)), mouse.x, mouse.y);
}

CursorKind cursorOver(const Interaction& interaction, int row)
{
    if (row == 0 || row == fixedRow::noHover)
        return CursorKind::Arrow;
    if (row == editElement)
        return interaction.hitZone == HitZone::TitleIcon ? CursorKind::Hand : CursorKind::IBeam;
    const bool takesWire = !elem(row).is(ElemType::Arc) && !elem(row).is(ElemType::Jump);
    return interaction.state == UiState::Wiring && takesWire && !mouseOnWiringButton(interaction.mouse)
               ? CursorKind::Cross
               : CursorKind::Hand;
}

void hoverOver(Interaction& interaction, int row)
{
    if (row == 0)
        hoverStage = HoverStage::None;
    else if (!isScrollButton(row) && (!lastShown || lastShown->row != row))
        hoverStage = HoverStage::Changed;

    hoverElement = row;
    if (row == 0 || row != editElement)
        interaction.infoElement = row;
    if (!isScrollButton(row))
        interaction.stripButtons.shown = false;
    if (row == 0 || !interaction.dropPending())
        setCursorKind(cursorOver(interaction, row));
}

void markLink(int slot)
{
    libSlots.at(curLibSlot).mark = 0;
    curLibSlot = slot;
    libSlots.at(curLibSlot).mark = slot != 0;
}

} // namespace

void setCurrentItem(Interaction& interaction, int row)
{
    const bool buttonsWereShown = interaction.stripButtons.shown;
    markLink(0);
    if (row == 0 || !elem(row).is(ElemType::Connector))
        hoverOver(interaction, row);

    const ShownHover shown{row, hoverElement, row ? interaction.hitZone : HitZone::Text};
    if (shown == lastShown && buttonsWereShown == interaction.stripButtons.shown)
        return;
    lastShown = shown;
    shell().redraw(Pane::Diagram);
}

void setCurrentLink(int slot)
{
    markLink(slot);
    forgetCurrentItem();
    shell().redraw(Pane::Diagram);
}

void forgetCurrentItem()
{
    lastShown.reset();
}

} // namespace tavrik
