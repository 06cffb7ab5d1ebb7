/*
 * Paints the marks that depend on the mouse and the interaction state. drawOverlays runs the
 * passes in a fixed order and later ones cover earlier ones, so open panels lie over the palette
 * and the hint over everything else. hoversShownElement guards the passes that mark the hovered
 * element. Editing a row switches off the hover mark, the strip and the hint, while panels are
 * still drawn.
 */
#include "diagrams/view/overlays.h"

#include "data/page_extents.h"
#include "diagrams/hit_test.h"
#include "diagrams/view/side_strip.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "elements/xml_text.h"
#include "panels/frame_items.h"
#include "panels/view/floating_boxes.h"
#include "panels/view/panel_element.h"
#include "platform/text.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/shell.h"
#include "ui/paint_set.h"

namespace tavrik {
namespace {

constexpr int residentLevel = 2;
constexpr int scrollButtonPitch = 24;
constexpr int hintRise = 6;
constexpr int idHintIndent = 12;

// The hovered row can also be a palette member, a panel item or a fixed row such as noHover. The
// range is half open: shownEnd itself is not shown.
bool hoversShownElement()
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    const int hovered = shell().interaction().hover.element;
    return hovered >= geometry.firstShown && hovered < geometry.shownEnd;
}

/// Whether the deeper of two elements lies in the branch of the other.
bool shareBranch(int anchor, int hovered)
{
    const int upper = elem(anchor).level < elem(hovered).level ? anchor : hovered;
    const int lower = upper == anchor ? hovered : anchor;
    // Climbs from the deeper row through localParent and stops once it is at or above the other
    // row, which relies on parents having smaller row numbers. With upper 10 and lower 17, parents
    // 14 and then 10 give true; a parent 8 instead of 10 ends the loop with false. A row shares a
    // branch with itself.
    for (int row = lower; row > upper; row = elem(row).localParent) {
        if (elem(row).localParent == upper)
            return true;
    }
    return lower == upper;
}

// The inset applies to the left button only. The default puts it elemPad outside the element's
// left edge, a positive inset moves it inside.
void drawWireButton(Painter& painter, int button, int row, int inset = -elemPad)
{
    const Element& element = elem(row);
    const int x = button == fixedRow::wireRight ? element.right - iconSize : element.left + inset;
    drawElementFrame(painter, button, {x, element.top + textInset});
}

/// The right button joins the ends of two elements; the left one leads back to the start of the hovered element.
void drawHoveredWireButton(Painter& painter, const Interaction& interaction)
{
    using namespace fixedRow;
    const Element& anchor = elem(interaction.anchor);
    const Element& hovered = elem(interaction.hover.element);
    if (hovered.is(ElemType::Arc) || hovered.is(ElemType::Jump))
        return;
    // In a net the left button is used for each hovered element, the anchor included, so this test
    // comes before the comparison with the anchor.
    if (elem(hovered.ruleHead).subtype == ruleSubtype::petriNet)
        return drawWireButton(painter, wireLeft, interaction.hover.element);
    // The anchor may already carry the right button from drawWireButtons, so it gets the left one
    // here, moved 2 inside its edge.
    if (interaction.hover.element == interaction.anchor)
        return drawWireButton(painter, wireLeft, interaction.hover.element, 2);
    if (!shareBranch(interaction.anchor, interaction.hover.element))
        return drawWireButton(painter, wireRight, interaction.hover.element);

    // Within one branch the row order decides: with the anchor at 20, hovering 25 gives the right
    // button and hovering 15 the left. There is no button when both groups hang under a Jump, or
    // when the anchor is a Jump and the hovered row comes before it.
    const bool bothInLoops =
        elem(anchor.groupParent).is(ElemType::Jump) && elem(hovered.groupParent).is(ElemType::Jump);
    if (!bothInLoops && !(anchor.is(ElemType::Jump) && interaction.hover.element < interaction.anchor))
        drawWireButton(painter, interaction.hover.element > interaction.anchor ? wireRight : wireLeft,
                       interaction.hover.element);
}

void drawWireButtons(Painter& painter, const Interaction& interaction)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // Both buttons first get an inverted rectangle. This has to precede the early return, or
    // buttons that are no longer drawn would keep the place of an earlier painting.
    constexpr Rect nowhere{0, 0, -1, -1};
    setPaintedRect(elem(fixedRow::wireLeft), nowhere);
    setPaintedRect(elem(fixedRow::wireRight), nowhere);
    if (interaction.state != UiState::Wiring || interaction.edit.row >= firstDocumentRow || !hoversShownElement())
        return;
    // The anchor may have been scrolled out of view; then only the hovered element can get a
    // button.
    if (interaction.anchor >= geometry.firstShown && interaction.anchor < geometry.shownEnd)
        drawWireButton(painter, fixedRow::wireRight, interaction.anchor);
    drawHoveredWireButton(painter, interaction);
}

/// Elements without a box cannot turn tan, so they are underlined or framed.
void drawHoverMark(Painter& painter)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    constexpr int arrowLength = 5;
    const Element& hovered = elem(shell().interaction().hover.element);
    if (!hoversShownElement() || isGroupBox(hovered) || (isFrameOrItem(hovered) && !geometry.panelsAsRules))
        return;
    const auto [left, top, right, bottom] = paintedRect(hovered);
    const int lineY = top + connectorOffset();
    painter.setPen(penMark);
    if (hovered.is(ElemType::Arc)) {
        // The lines stop short of the arrowhead, which sits at the left for a return arc. From 100
        // to 160, a forward arc is marked from 100 to 155 and a return arc from 105 to 160.
        const bool back = hovered.routeFlags.has(RouteFlag::ReturnArc);
        for (const int y : {lineY - 1, lineY + 1})
            painter.line(back ? left + arrowLength : left, y, back ? right : right - arrowLength, y);
    } else if (hovered.is(ElemType::Jump)) {
        painter.fill({left, bottom - elemPad, right, bottom - elemPad + 2}, colorMark);
    } else if (canvasView().has(CanvasFlag::MapsView) && !hovered.is(ElemType::Database) &&
               !hovered.is(ElemType::FileFilter)) {
        painter.setBrush(brushHollow);
        painter.rectangle({left, top, right, bottom + 1});
    }
}

// The buttons stack downwards from the stored point: with y at 100, the one after scrollTop lies
// at 124.
void drawScrollButtons(Painter& painter, const Interaction& interaction)
{
    for (int row = fixedRow::scrollTop; row <= fixedRow::scrollEnd; ++row)
        drawElementFrame(painter, row,
                         {interaction.stripButtons.at.x,
                          interaction.stripButtons.at.y + (row - fixedRow::scrollTop) * scrollButtonPitch});
}

void drawOpenPanels(Painter& painter)
{
    for (const int frame : openFrames()) {
        // Skips frames of levels below residentLevel and frames beyond the end of the current
        // level.
        if (frame < levelFirst[residentLevel] || frame >= levelEnd[curLevel])
            continue;
        for (int row = frame, end = ruleEnd(frame); row < end; ++row) {
            if (isGroupBox(elem(row)))
                drawElement(painter, row);
        }
    }
}

void drawViewportMarker(Painter& painter)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    painter.setPen(penMark);
    painter.setBrush(brushHollow);
    // The rectangle starts one unit wide at the thumb and grows by the half sizes, which keeps the
    // marker centred on thumbX and thumbY.
    painter.rectangle(Rect{geometry.thumbX, geometry.thumbY, geometry.thumbX + 1, geometry.thumbY + 1}.grown(
        geometry.thumbHalfW, geometry.thumbHalfH));
}

void drawHint(Painter& painter, const Interaction& interaction)
{
    const Element& hovered = elem(interaction.hover.element);
    if (interaction.dropPending() || interaction.state == UiState::Wiring || !hoversShownElement() ||
        isGroupBox(hovered))
        return;
    // Shrunken elements show their id. Otherwise the reference is shown, unless the mouse is over
    // the title icon, where a group shows its preset and other elements their code.
    const bool showsId = documents().current().displayFlags.has(DisplayFlag::ShrinkElements);
    std::string hint = showsId ? getElemId(interaction.hover.element) : getElemRef(interaction.hover.element);
    if (!showsId && interaction.hitZone == HitZone::TitleIcon)
        hint = hovered.is(ElemType::Group) ? getElemPreset(interaction.hover.element)
                                           : getElemCode(interaction.hover.element);
    // Trimming comes before the test for empty, so a text of blanks gives no box. The copy is made
    // while the temporary from plainText still exists.
    hint = std::string(trimRight(plainText(hint)));
    if (!hint.empty())
        drawHintBox(painter, hint, {hovered.left + (showsId ? idHintIndent : iconRoom), hovered.top - hintRise});
}

} // namespace

void drawOverlays(Painter& painter, const Interaction& interaction)
{
    const bool editing = interaction.edit.row != 0;
    drawWireButtons(painter, interaction);
    if (!editing)
        drawHoverMark(painter);
    // The strip also disappears while the viewport marker is dragged, and the scroll buttons go
    // with it.
    if (!editing && !interaction.thumb.active && canvasView().has(CanvasFlag::SideStrip)) {
        drawSideStrip(painter);
        if (interaction.stripButtons.shown)
            drawScrollButtons(painter, interaction);
    }
    drawOpenPanels(painter);
    // Row 0 means no edit, so the marker shows then too, and it stays for edited rows up to and
    // including firstDocumentRow.
    if (interaction.edit.row <= firstDocumentRow)
        drawViewportMarker(painter);
    if (!editing)
        drawHint(painter, interaction);
}

void drawRubberBand(Painter& painter, const Interaction& interaction)
{
    // A band without width is not drawn even if it has height: from (40, 10) to (40, 90) nothing
    // appears.
    if (interaction.state != UiState::SheetRange || interaction.band.from.x == interaction.band.to.x)
        return;
    painter.setPen(penBand);
    painter.setBrush(brushHollow);
    painter.rectangle({interaction.band.from.x, interaction.band.from.y, interaction.band.to.x, interaction.band.to.y});
}

} // namespace tavrik
