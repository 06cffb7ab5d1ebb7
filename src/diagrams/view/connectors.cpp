/*
 * Draws the lines, arrows, flags and bars that join the elements of a diagram. An ElementPlace
 * turns the layout of one row into canvas coordinates, and the drawing functions for single
 * elements work from it. drawBoxlessElement draws the elements that are mere marks on the line and
 * returns false for the rest, whose boxes get their line pieces from drawStubs. The vertical bars
 * come from the library slots instead, and the dotted elbows from the places of two elements. All
 * of it reads the finished layout and changes no element.
 */
#include "diagrams/view/connectors.h"

#include "diagrams/frame_items.h"
#include "diagrams/geometry.h"
#include "diagrams/interaction.h"
#include "diagrams/view/glyphs.h"
#include "elements/element_rows.h"
#include "elements/xml_text.h"
#include "panels/lib_slots.h"
#include "panels/view/element_state.h"
#include "shell/shell.h"

#include <algorithm>

namespace tavrik {
namespace {

// The insets move an arrow inwards from the edge of the box, in pixels.
constexpr int leftArrowInset = 4;
constexpr int rightArrowInset = 2;
// Added on each side of a single pixel, this makes an end mark 9 pixels wide and high.
constexpr int endMarkHalf = 4;
constexpr int foldedStub = 10;
constexpr int petriBarOverhang = 8;
constexpr int elbowRise = 6;
constexpr int elbowRiseOverLabel = 16;

/// The state numbers of the last automaton build, on a flag above the start of the branch.
void drawBranchLabel(Painter& painter, const ElementPlace& place)
{
    // With leftEnd 100 and lineY 50 the flag runs from (100, 50) to (109, 32) and on to (120, 32),
    // and the text starts at x 122.
    constexpr int slant = 9, reach = 20, rise = 18;
    const Element& element = elem(place.row);
    const int state = element.routeWork;
    if (state <= 0)
        return;
    const int x = place.leftEnd;
    const int y = place.lineY - rise;
    const Point flag[] = {{x, place.lineY}, {x + slant, y}, {x + reach, y}};
    painter.setPen(penBlack);
    painter.polyline(flag);

    std::string text = std::to_string(state);
    // An element that took two states shows both, so 7 becomes "7,8".
    if (element.routeFlags.has(RouteFlag::TwoStates))
        text += "," + std::to_string(state + 1);
    painter.setFont(FontSlot::Small);
    painter.setTextColor(colorBlack);
    painter.text(x + reach + 2, y - painter.metrics().charHeight / 2 - 1, text);
}

void drawWholeLine(Painter& painter, const ElementPlace& place, Pen pen = penBlack)
{
    painter.setPen(pen);
    drawLinkMarks(painter, place.textRight(), place.rightEnd, place.lineY);
    painter.line(place.leftEnd, place.lineY, place.rightEnd, place.lineY);
}

void drawArrow(Painter& painter, const ElementPlace& place, EndGlyph arrow)
{
    // For a box from 10 to 60 the left arrow stands at 14 and the right one at 58.
    const int x = arrow == EndGlyph::ArrowLeft ? place.box.left + leftArrowInset : place.box.right - rightArrowInset;
    drawEndGlyph(painter, {x, place.lineY}, arrow);
}

void drawSucceed(Painter& painter, const ElementPlace& place)
{
    drawWholeLine(painter, place);
    drawArrow(painter, place, EndGlyph::ArrowRight);
    // The square marks a succeed that has neither a pass row nor a join. Its page-coloured filling
    // covers the end of the line drawn before it.
    if (const Element& element = elem(place.row); element.pass == 0 && element.join < 0) {
        painter.setBrush(painter.pageBrush());
        painter.rectangle(
            Rect{place.rightEnd, place.lineY, place.rightEnd + 1, place.lineY + 1}.grown(endMarkHalf, endMarkHalf));
    }
}

/// The weight stands above the line and the reference below. An arc that leaves the head of a net is only a tie.
void drawArc(Painter& painter, const ElementPlace& place)
{
    const Element& arc = elem(place.row);
    painter.setFont(FontSlot::Small);
    painter.setTextColor(colorBlue);
    painter.text(place.textLeft() - 1, place.lineY - painter.metrics().charHeight - 1, elemTitle(place.row));
    if (arc.syText != 0) {
        painter.setTextColor(colorGreen);
        painter.text(place.textLeft() - 1, place.lineY + 1, plainText(getElemRef(place.row)),
                     {place.box.left, place.lineY, place.box.right, place.lineY + labelHeight()});
    }

    const Element& parent = elem(arc.groupParent);
    if (parent.is(ElemType::Rule) && parent.subtype == ruleSubtype::petriNet) {
        // The tie is dotted, and returning here keeps it without an arrow.
        drawWholeLine(painter, place, penDotted);
        return;
    }
    drawArrow(painter, place, arc.routeFlags.has(RouteFlag::ReturnArc) ? EndGlyph::ArrowLeft : EndGlyph::ArrowRight);
    drawWholeLine(painter, place);
}

void drawIncomingStub(Painter& painter, const ElementPlace& place)
{
    const Element& element = elem(place.row);
    // Elements at level 0 have no line coming in, except a tag that is not flagged as top level.
    // The return skips the state label as well.
    if (element.level == 0 && (!element.is(ElemType::Tag) || element.flags.has(ElemFlag::TopLevel)))
        return;
    // The line overlaps the edge of the box by a pixel, so that no gap shows.
    painter.line(place.leftEnd, place.lineY, place.box.left + 1, place.lineY);
    if (element.routeFlags.has(RouteFlag::InFork))
        drawEndGlyph(painter, {place.leftEnd, place.lineY}, EndGlyph::RedBall);
    drawBranchLabel(painter, place);
}

void drawRuleEndMark(Painter& painter, const ElementPlace& place)
{
    const Rect mark =
        Rect{place.rightEnd, place.lineY, place.rightEnd + 1, place.lineY + 1}.grown(endMarkHalf, endMarkHalf);
    painter.line(place.box.right - 1, place.lineY, mark.left, place.lineY);
    painter.setBrush(brushWhite);
    painter.rectangle(mark);
    // Paints both diagonals at once, one pixel of each per step. The bottom edge is exclusive,
    // hence the 1 taken off. One counter serves both directions because the mark is square.
    for (int step = 0; step < mark.width(); ++step) {
        painter.pixel(mark.left + step, mark.top + step, colorBlack);
        painter.pixel(mark.left + step, mark.bottom - 1 - step, colorBlack);
    }
}

void drawOutgoingStub(Painter& painter, const ElementPlace& place)
{
    const Element& element = elem(place.row);
    const auto route = element.routeFlags;
    // When the element that follows is hidden, nothing is drawn to the right, not even an end
    // mark.
    if (element.pass > 0 && elem(element.pass).flags.has(ElemFlag::Hidden))
        return;
    // The order of the cases matters: a labelled element gets its full line even if it is a folded
    // leaf. Of the other leaves, a folded one gets a short stub and an open end that is no entry
    // gets the end mark; the rest get nothing.
    if (route.has(RouteFlag::Labelled) || !route.has(RouteFlag::Leaf)) {
        drawLinkMarks(painter, place.textRight(), place.rightEnd, place.lineY);
        painter.line(place.box.right - 1, place.lineY, place.rightEnd, place.lineY);
        if (route.has(RouteFlag::ContinuesElsewhere))
            drawEndGlyph(painter, {place.rightEnd, place.lineY}, EndGlyph::RedBall);
    } else if (element.flags.has(ElemFlag::Folded)) {
        painter.line(place.box.right, place.lineY, place.box.right + foldedStub, place.lineY);
    } else if (route.has(RouteFlag::OpenEnd) && !route.has(RouteFlag::Entry)) {
        drawRuleEndMark(painter, place);
    }
}

} // namespace

// Takes the scroll origin off the layout position, so x 300 with viewOrgX 100 gives a leftEnd of
// 200. The values are computed once, so a place is good only until the next layout or scroll.
ElementPlace::ElementPlace(int elementRow) : row(elementRow)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    const Element& element = elem(row);
    const int top = element.y - geometry.viewOrgY;
    leftEnd = element.x - geometry.viewOrgX;
    rightEnd = leftEnd + element.width + elemSpacing + element.advance;
    lineY = top + connectorOffset();
    // The advance is part of rightEnd either way. With JumpDirection it also shifts the box, so
    // the spare stretch of line lies to the left of the box instead of the right.
    const int left = leftEnd + elemGap + (element.routeFlags.has(RouteFlag::JumpDirection) ? element.advance : 0);
    box = {left, top, left + element.width + 2 * elemPad, top + boxHeight(element.lineCount)};
}

int ElementPlace::textLeft() const
{
    return box.left + elemPad;
}
int ElementPlace::textRight() const
{
    // The box is the element's width plus a pad on each side, so the text edges are exactly that
    // width apart.
    return box.right - elemPad;
}
int ElementPlace::textTop() const
{
    return box.top + textInset;
}

bool drawBoxlessElement(Painter& painter, const ElementPlace& place)
{
    // A connector is drawn dotted whether or not it is being edited. A jump, succeed or arc under
    // edit returns false, so that the caller treats it like an element with a box.
    const ElemType type = elem(place.row).kind();
    if (type == ElemType::Connector) {
        drawWholeLine(painter, place, penDotted);
    } else if (place.row == shell().interaction().edit.row) {
        return false;
    } else if (type == ElemType::Jump) {
        drawWholeLine(painter, place);
        drawArrow(painter, place, EndGlyph::ArrowLeft);
        drawBranchLabel(painter, place);
    } else if (type == ElemType::Succeed) {
        drawSucceed(painter, place);
    } else if (type == ElemType::Arc) {
        drawArc(painter, place);
    } else {
        return false;
    }
    return true;
}

void drawStubs(Painter& painter, const ElementPlace& place)
{
    // The stub functions do not choose a pen of their own, so it has to be set before them.
    painter.setPen(penBlack);
    drawIncomingStub(painter, place);
    drawOutgoingStub(painter, place);
}

// The band is given in layout coordinates: it is compared with element positions before the scroll
// origin is taken off.
void drawBars(Painter& painter, int top, int bottom)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // Adding this to an element's y gives the canvas height of its line, scrolling included.
    const int offset = connectorOffset() - geometry.viewOrgY;
    for (int slot = 1; slot < libSlotCount; ++slot) {
        const LibSlot& bar = libSlots[slot];
        const Element& first = elem(bar.first);
        const Element& last = elem(bar.last);
        // Left out are slots without a last element or a bar position, bars wholly outside the
        // band, and bars that belong to a group box.
        if (bar.last == 0 || bar.barX == 0 || last.y + connectorOffset() < top || first.y > bottom ||
            isGroupBox(elem(first.ruleHead)))
            continue;

        const int x = bar.barX - geometry.viewOrgX;
        // Only the lower end is cut to the band: a bar from 100 to 900 with bottom 500 stops just
        // past 500, plus the offset.
        const Rect line{x, first.y + offset, x + 1, std::min(last.y, bottom) + 1 + offset};
        // The slots from libSlotsBuilt on hold the forks.
        const bool isFork = slot >= libSlotsBuilt;
        // A fork that ends at a place or transition becomes a thick bar, 3 pixels wide and 8
        // longer at each end.
        if (isFork && (last.is(ElemType::Place) || last.is(ElemType::Transition)))
            painter.fill(line.grown(1, petriBarOverhang), last.is(ElemType::Place) ? penPlace.color : colorBlack);
        else
            painter.fill(line, colorBlack);
    }
}

void drawLinkElbow(Painter& painter, int row)
{
    const Element& element = elem(row);
    const ElementPlace from(element.localParent);
    const ElementPlace to(row);
    // The level stretch runs above the box it leads to: for a box top of 200 it lies at 194, or at
    // 184 when the element carries BranchEnd.
    const int y = to.box.top - (element.routeFlags.has(RouteFlag::BranchEnd) ? elbowRiseOverLabel : elbowRise);
    const Point path[] = {{to.leftEnd, to.lineY - 1}, {to.leftEnd, y}, {from.rightEnd, y}, {from.rightEnd, from.lineY}};
    drawLinkMarks(painter, to.leftEnd, from.rightEnd, y);
    painter.setPen(penDotted);
    painter.polyline(path);
}

} // namespace tavrik
