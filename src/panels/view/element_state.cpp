/*
 * Paints the box behind an element, taking the colours from the element's state and the shape from
 * its style. drawElementState settles pen, brush and text colour first, then draws the shape, and
 * hatches a carried element last. The state is read from the shared interaction and panel state on
 * each draw. Pen, brush and text colour stay changed afterwards, which is how the text drawn next
 * gets its colour.
 */
#include "panels/view/element_state.h"

#include "elements/documents.h"
#include "elements/element_rows.h"
#include "panels/frame_items.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"
#include "ui/icons.h"

namespace tavrik {
namespace {

constexpr Color shadeBottom = 0xE8E8E8;
constexpr Color hoverTop = 0xD9E5EB;
constexpr Color hoverBottom = 0x99B9C9;
constexpr int capsuleEndWidth = 16;

bool isDiagramRow(int row)
{
    // Rows below the first one of the current level are left out, and so are the rows of panels.
    return row >= levelFirst[curLevel] && row < firstPanelRow;
}

/// Whether a row belongs to what a pending move or copy has picked up.
bool isCarried(int row)
{
    // The pick counts only in the document where it was made, so nothing is hatched while another
    // one is shown. The anchor is carried even without a mark.
    Interaction& interaction = shell().interaction();
    return (interaction.state == UiState::MovePending || interaction.state == UiState::CopyPending) &&
           interaction.pickTab == documents().shown &&
           (row == interaction.anchor || elem(row).flags.has(ElemFlag::Marked));
}

/// The brush of a state that has one of its own. `page` grounds a greyed element.
std::optional<Brush> stateBrush(int row, Brush page)
{
    // The order of the tests is the priority: a row that is both in conflict and disabled turns
    // maroon. An empty result leaves the choice of brush to the caller.
    Interaction& interaction = shell().interaction();
    const Element& element = elem(row);
    if (row == interaction.edit.row)
        return brushInfo;
    // Rows outside the diagram stop here, so the edit colour is the one state brush they can get.
    if (!isDiagramRow(row))
        return std::nullopt;
    if (element.flags.has(ElemFlag::Found))
        return brushInfo;
    if (element.routeFlags.has(RouteFlag::Conflict))
        return brushMaroon;
    if (element.disabled())
        return brushLight;
    if (element.routeFlags.has(RouteFlag::Greyed))
        return page;
    // While a wire is drawn, elements whose ruleHead differs from the anchor's are hollowed out.
    if (interaction.state == UiState::Wiring && element.ruleHead != elem(interaction.anchor).ruleHead)
        return brushHollow;
    return std::nullopt;
}

/// The icon right of the hovered box invites the click that starts wiring.
void drawWireIcon(Painter& painter, const Rect& box, int row)
{
    Interaction& interaction = shell().interaction();
    if (row == interaction.hover.element && isDiagramRow(row) && interaction.state != UiState::Wiring &&
        interaction.edit.row < firstDocumentRow)
        painter.image(Rect{0, 0, iconSize, iconSize}.moved(box.right + 1, box.top + textInset), namedImage("wire"));
}

Rect insideOf(const Rect& box)
{
    // Only the left and top edges move in, so that the border there survives the fill: 0, 0, 10, 5
    // becomes 1, 1, 10, 5.
    return {box.left + 1, box.top + 1, box.right, box.bottom};
}

void drawShadow(Painter& painter, const Rect& box)
{
    painter.setPen(penPlace);
    // Runs along the bottom edge from one pixel in, then up the right edge.
    drawElbow(painter, {box.left + 1, box.bottom}, {box.right, box.top}, Elbow::HorizontalFirst);
}

void drawShadedBox(Painter& painter, const Rect& box, bool hasStateBrush, int row)
{
    // The edited row is drawn one pixel larger to the right and below, and keeps the plain brush
    // without a gradient.
    if (row == shell().interaction().edit.row) {
        painter.setPen(penGrey);
        painter.rectangle({box.left, box.top, box.right + 1, box.bottom + 1});
    } else if (isHovered(row) || row == shell().panelState().selection.element) {
        painter.rectangle(box);
        painter.gradient(insideOf(box), hoverTop, hoverBottom, Qt::Vertical);
        // The gradient has covered the state's brush, so white text meant for a maroon fill is set
        // back to the label colour.
        painter.setTextColor(colorLabel);
    } else {
        painter.rectangle(box);
        // The gradient would hide a state's brush, so it is drawn only when there is none.
        if (!hasStateBrush)
            painter.gradient(insideOf(box), colorWhite, shadeBottom, Qt::Vertical);
    }
    drawShadow(painter, box);
    drawWireIcon(painter, box, row);
}

void drawOutline(Painter& painter, const Rect& box, BoxShape shape)
{
    if (shape == BoxShape::Capsule)
        painter.roundRect(box, capsuleEndWidth, box.height());
    else
        painter.rectangle(box);
}

} // namespace

bool isHovered(int row)
{
    // Row 0 is ruled out, so that a hover field holding 0 matches no element.
    return row != 0 && (row == shell().interaction().hover.element || row == shell().panelState().selection.hovered);
}

void drawElementState(Painter& painter, const Rect& box, const BoxStyle& style, int row)
{
    const Element& element = elem(row);
    const std::optional<Brush> ofState = stateBrush(row, painter.pageBrush());
    // A disabled element keeps its light fill, and its border and text turn grey so that it shows at a glance.
    const bool disabled = isDiagramRow(row) && element.disabled() && row != shell().interaction().edit.row;
    const bool greyPen =
        disabled || element.flags.has(ElemFlag::Monospaced) || element.routeFlags.has(RouteFlag::Greyed);
    const bool overSheet = canvasView().has(CanvasFlag::SheetMode) && isDiagramRow(row);
    // White text is meant for a maroon fill. With BoxShape::None no box is painted, so the text
    // keeps its usual colour there.
    const bool onDark = ofState && ofState->color == brushMaroon.color && style.shape != BoxShape::None;
    painter.setPen(greyPen ? penGrey : style.pen);
    // The state's brush comes first, then the pale one for diagram rows in sheet mode, then the
    // style's. Some shapes below replace it.
    painter.setBrush(ofState.value_or(overSheet ? brushPale : style.brush));
    painter.setTextColor(onDark ? colorWhite : disabled ? colorDim : style.textColor);

    switch (style.shape) {
    case BoxShape::None:
        // Leaves before the hatching too, so a carried row without a box shows no sign of it here.
        return;
    case BoxShape::Shaded:
        drawShadedBox(painter, box, ofState.has_value(), row);
        break;
    case BoxShape::Face:
        painter.rectangle(box);
        painter.fill(insideOf(box), colorFace);
        drawShadow(painter, box);
        break;
    case BoxShape::Flat:
        // Drops the state's brush chosen above; the state still shows in the pen and the text
        // colour.
        painter.setBrush(style.brush);
        painter.rectangle(box);
        break;
    case BoxShape::Capsule:
        painter.setPen(penBlack);
        drawOutline(painter, box, style.shape);
        drawWireIcon(painter, box, row);
        break;
    case BoxShape::Button:
        // While it is edited, a button is a plain box in the edit colour. Otherwise draw3DBox gets
        // the style's brush, and the state's is not used.
        row == shell().interaction().edit.row ? painter.rectangle(box) : draw3DBox(painter, style.brush, box, row);
        break;
    case BoxShape::Field:
        painter.rectangle(box);
        break;
    }
    // Comes after the shape, which would otherwise paint over the hatching.
    if (isCarried(row)) {
        painter.setBrush(brushHatch);
        drawOutline(painter, box, style.shape);
    }
}

void draw3DBox(Painter& painter, Brush brush, const Rect& box, int row)
{
    Element& element = elem(row);
    const auto [left, top, right, bottom] = box;
    const Flags<ItemFlag> flags = itemFlags(element);
    painter.setBrush(brush);
    painter.rectangle(box);

    if (flags.has(ItemFlag::Pressed)) {
        // The release goes into the element but not into the local flags, so this pass still
        // paints the box pressed and the next one paints it raised. A sticky row stays pressed.
        if (!isHovered(row) && !flags.has(ItemFlag::Sticky))
            element.pnl10 = static_cast<int>(flags.without(ItemFlag::Pressed).raw());
        painter.setPen(penGrey);
        drawElbow(painter, {left + 1, bottom - 2}, {right - 1, top + 1}, Elbow::VerticalFirst);
        drawElbow(painter, {left, bottom - 1}, {right - 1, top}, Elbow::HorizontalFirst);
        painter.setPen(penWhite);
    } else {
        painter.setPen(penWhite);
        drawElbow(painter, {left, bottom - 2}, {right - 1, top}, Elbow::VerticalFirst);
        painter.setPen(penGrey);
    }
    // Both branches leave the pen for this inner line along the bottom and right: white when
    // pressed, grey when raised. The upper left edge has the opposite colour, which gives the
    // sunken or raised look.
    drawElbow(painter, {left + 1, bottom - 2}, {right - 2, top}, Elbow::HorizontalFirst);
    painter.setPen(penBlack);
}

void drawSunkenFrame(Painter& painter, const Rect& box)
{
    const auto [left, top, right, bottom] = box;
    // The fill has no border of its own; the three elbows draw it. They reach one pixel beyond the
    // left, top and right of the box, so that room must be free.
    painter.setPen(penNull);
    painter.rectangle(box);
    painter.setPen(penBlack);
    drawElbow(painter, {left, bottom - 2}, {right + 1, top}, Elbow::VerticalFirst);
    painter.setPen(penGrey);
    drawElbow(painter, {left - 1, bottom - 1}, {right + 1, top - 1}, Elbow::VerticalFirst);
    painter.setPen(penWhite);
    drawElbow(painter, {left - 1, bottom}, {right, top - 1}, Elbow::HorizontalFirst);
}

void drawSunkenBox(Painter& painter, const Rect& box, int row)
{
    painter.setBrush(isHovered(row) ? brushInfo : brushWhite);
    drawSunkenFrame(painter, box);
}

void drawDot(Painter& painter, Point centre, int radius)
{
    painter.setBrush(painter.pageBrush());
    painter.rectangle(Rect{centre.x, centre.y, centre.x, centre.y}.grown(radius, radius));
}

void drawElbow(Painter& painter, Point from, Point to, Elbow order)
{
    // From (0, 10) to (20, 0), VerticalFirst bends at (0, 0) and HorizontalFirst at (20, 10).
    const Point points[] = {from, order == Elbow::VerticalFirst ? Point{from.x, to.y} : Point{to.x, from.y}, to};
    painter.polyline(points);
}

} // namespace tavrik
