/*
 * Picks the hint box that goes with the selected element on a paint and places it above the
 * element's row. Notes of the last run come first, but only while the pointer is in its default
 * state; otherwise the toolbar button or zone under the mouse decides the text. A blank text means
 * "no tip" and is dropped in drawTip. Which row owns the notes is kept in the shared interaction
 * state, so drawing also changes state.
 */
#include "panels/view/panel_tips.h"

#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "elements/element_rows.h"
#include "elements/slot_table.h"
#include "elements/xml_text.h"
#include "panels/panel_hits.h"
#include "panels/panel_layout.h"
#include "panels/panel_state.h"
#include "panels/panel_table.h"
#include "panels/view/floating_boxes.h"
#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/shell.h"
#include "ui/dialogs.h"
#include "ui/icons.h"
#include "ui/painter.h"

#include <fmt/printf.h>

namespace tavrik {
namespace {

/// A tooltip stands this far above the row that it describes.
constexpr int tipLift = 10;

void drawTip(Painter& painter, std::string_view text, int x, int row)
{
    if (!trim(text).empty())
        drawHintBox(painter, std::string(trim(text)), {x, elem(row).top - tipLift});
}

/// The notes belong to the element that was selected when they first showed, and go when another one is.
std::string runNotes(int selected)
{
    Interaction& interaction = shell().interaction();
    SlotRow& notes = slotRow(elementInfoSlot);
    if (notes.empty())
        return {};
    // An owner below firstPanelRow counts as none, and the selected row then claims the notes.
    // Once row A owns them, selecting row B empties the slot, so going back to A does not bring
    // them back.
    if (interaction.infoElement >= firstPanelRow && interaction.infoElement != selected) {
        notes.clear();
        interaction.infoElement = 0;
        return {};
    }
    interaction.infoElement = selected;
    // Reversed, so that the text stored last comes out on the first line.
    std::vector<std::string> lines = notes.texts();
    std::ranges::reverse(lines);
    return join(lines, "\n");
}

std::string iconTip(int row)
{
    const Element& element = elem(row);
    const bool collapsed = element.flags.has(ElemFlag::Folded);
    const bool secret = element.behaviourFlags.has(Behaviour::HidesProgram);
    switch (element.kind()) {
    case ElemType::Operator:
        // Folding is tested before secrecy, so a folded operator offers to expand even when its
        // program is hidden.
        if (collapsed)
            return "Click to Expand";
        return secret || element.flags.has(ElemFlag::InsertsLines) ? "" : plainText(getElemCode(row));
    case ElemType::TextField:
        return collapsed || secret ? "" : plainText(getElemTime(row));
    case ElemType::Comment:
        return "Press to vocalize";
    default:
        return {};
    }
}

std::string_view switchTip(int row, Behaviour button)
{
    switch (button) {
    case Behaviour::ListButton:
        return "Display Series";
    case Behaviour::FlipButton:
        return "Transpose output";
    case Behaviour::PlotButton:
        return elem(row).flags.has(ElemFlag::Plot) ? "Disable plot output" : "Enable plot output";
    default:
        return "Example";
    }
}

void drawPointerTip(Painter& painter, int row, const PanelPointer& pointer)
{
    // A toolbar button outranks the zone. For the strip, stripSlotLeft counts slots from 0, hence
    // the 1 taken off the number that stripSlotOf gives.
    const std::optional<Behaviour> button = stripButtonIn(row, pointer.zone);
    const int left = elem(row).left;
    if (pointer.toolbarButton != 0)
        drawTip(painter, pointer.toolbarTip, left, row);
    else if (pointer.zone == HitZone::TitleIcon)
        drawTip(painter, iconTip(row), left, row);
    else if (button == Behaviour::LinksButton)
        drawTip(painter, plainText(getElemRef(row)), left, row);
    else if (button)
        drawTip(painter, switchTip(row, *button), stripSlotLeft(row, stripSlotOf(pointer.zone) - 1), row);
}

} // namespace

std::string toolbarTip(int button)
{
    // The number is added only on an exact match of the text: with 7 as the next result it reads
    // "Execute and save result in tr7".
    const std::string tip = plainText(getElemRef(button));
    return tip == "Execute and save result" ? fmt::sprintf("%s in tr%d", tip, nextResultNumber()) : tip;
}

void drawPanelTips(Painter& painter, const PanelPointer& pointer, int selected)
{
    if (!currentPanel().holds(selected) || shell().interaction().edit.row >= firstPanelRow ||
        paintedRect(elem(selected)).empty())
        return;
    // runNotes runs whatever the pointer does, because it also claims or clears the notes.
    // NoTooltips silences only the pointer's tips, not the notes.
    if (const std::string notes = runNotes(selected); !notes.empty() && pointer == PanelPointer{})
        drawTip(painter, notes, elem(selected).left, selected);
    else if (!sys3Flags.has(Sys3::NoTooltips))
        drawPointerTip(painter, selected, pointer);
}

void drawAttentionMark(Painter& painter, const PanelQuestion& question)
{
    const int row = question.row;
    if (!dialogs().description || !currentPanel().holds(row))
        return;
    // The icon sits one row height above the element, and the comment starts iconZoneWidth further
    // right to leave it room.
    painter.image(elem(row).left, elem(row).top - panelRowHeight + textInset, namedImage("attention"));
    drawTip(painter, question.comment, elem(row).left + iconZoneWidth, row);
}

} // namespace tavrik
