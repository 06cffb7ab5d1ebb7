/*
 * Paints the current display level on screen, as a picture or as a printed page. All three entry
 * points build a DiagramBand, which finds the run of rows touching a vertical band of the diagram
 * and then draws them in layers. The screen path takes its origin from the document's scroll
 * position and records the run in the geometry. The other two go through drawOffScreen, which
 * swaps the origin, canvas rectangle and hovers while it draws. Band limits are in diagram
 * coordinates, like the rows' own y.
 */
#include "diagrams/view/diagram_painter.h"

#include "data/page_extents.h"
#include "diagrams/view/connectors.h"
#include "diagrams/view/element_box.h"
#include "diagrams/view/overlays.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "panels/frame_items.h"
#include "panels/mimic_chain.h"
#include "panels/view/floating_boxes.h"
#include "panels/view/panel_element.h"
#include "platform/scope.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/panel_view_state.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "ui/paint_set.h"

#include <algorithm>

namespace tavrik {
namespace {

constexpr Point hintLineAt{20, 6};
constexpr Color hintLineColor = 0x787878;
constexpr Brush brushPicture{0xFEFFFF};
constexpr int runFrameMargin = 3;
/// Page lines and page labels, measured from the right edge and from the break.
constexpr int pageLineInset = 96, pageLabelInset = 146, printedLabelInset = 120, pageLineRise = 4;

/// The rows of the current level that reach into a band of the page.
class DiagramBand {
public:
    // Narrows the level to the half-open run from first_ to end_, relying on rows being in order
    // of y. For a band of 1000 to 1999, a row at y 990 with height 40 is in, as its bottom is
    // 1030, and a row at y 2000 ends the run. Rows that the geometry does not take may lie inside
    // the run, so forEachRow tests them again. If all rows end above the band, both ends equal the
    // level's end.
    DiagramBand(const Interaction& interaction, const CanvasGeometry& geometry, int top, int bottom)
        : interaction_(interaction), geometry_(geometry), top_(top), bottom_(bottom), first_(levelFirst[curLevel]),
          end_(first_)
    {
        const int levelStop = levelEnd[curLevel];
        while (first_ < levelStop && (!geometry.takesRow(elem(first_)) || bottomOf(first_) < top))
            ++first_;
        for (end_ = first_; end_ < levelStop && (!geometry.takesRow(elem(end_)) || elem(end_).y <= bottom);)
            ++end_;
    }

    int first() const { return first_; }
    int end() const { return end_; }

    // Paints in layers, since later strokes cover earlier ones: bars, ordinary rows with their
    // link elbows, raised rows, then fold boxes and run frames. The elbow of a raised row is still
    // drawn in the first pass, beneath the boxes that follow.
    void draw(Painter& painter) const
    {
        drawBars(painter, top_, bottom_);
        forEachRow([&](int row) {
            if (elem(row).routeFlags.has(RouteFlag::LinkElbow))
                drawLinkElbow(painter, row);
            if (!liesOnTop(row))
                drawRow(painter, row);
        });
        forEachRow([&](int row) {
            if (liesOnTop(row))
                drawRow(painter, row);
        });
        forEachRow([&](int row) {
            drawFoldBox(painter, row);
            drawRunFrame(painter, row);
        });
    }

private:
    /// A frame inside a rule holds only its own members; what follows it is drawn as usual.
    bool hasPhysicalSize(int row) const
    {
        // Level decides membership: under a frame head of level 2, a row of level 3 belongs to the
        // frame and a row of level 2 does not. With panelsAsRules set, even frames are treated as
        // boxes.
        const Element& element = elem(row);
        const Element& head = elem(element.ruleHead);
        return !geometry_.panelsAsRules &&
               (element.is(ElemType::Frame) || (head.is(ElemType::Frame) && element.level > head.level));
    }

    int bottomOf(int row) const
    {
        const Element& element = elem(row);
        return element.y + (hasPhysicalSize(row) ? element.pnl2 + element.pnl4 : boxHeight(element.lineCount));
    }

    // A raised row is drawn in the second pass instead of the first. Frames are left out because
    // one painted after its members could cover them.
    bool liesOnTop(int row) const
    {
        if (hasPhysicalSize(row))
            return !elem(row).is(ElemType::Frame) &&
                   (row == interaction_.curElement || elem(row).flags.has(ElemFlag::Selected));
        return row == interaction_.edit.row || row == interaction_.hover.element || row == interaction_.curElement ||
               row == interaction_.dragElement || row == interaction_.anchor;
    }

    void drawRow(Painter& painter, int row) const
    {
        // Page breaks get a box on screen but none while paintDiagramPage has PagePainting set.
        if (hasPhysicalSize(row))
            drawElement(painter, row, {geometry_.viewOrgX, geometry_.viewOrgY});
        else if (!elem(row).is(ElemType::PageBreak) || !settings().sys1Flags.has(Sys1::PagePainting))
            drawElementBox(painter, row);
    }

    /// The hovered element shows the wire icon in its place.
    void drawFoldBox(Painter& painter, int row) const
    {
        const Element& element = elem(row);
        const bool folded = element.flags.has(ElemFlag::Folded);
        const bool hasBranch = !element.routeFlags.has(RouteFlag::Leaf) && element.pass == row + 1;
        const bool hidesWireIcon =
            row == interaction_.hover.element && interaction_.state != UiState::Wiring && interaction_.edit.row == 0;
        // A jump has a fold box only while it is being edited. The test for pass > 0 comes first,
        // so that a pass of 0 is never looked up as a row.
        if (!(folded || hasBranch) || hasPhysicalSize(row) || hidesWireIcon ||
            (element.is(ElemType::Jump) && row != interaction_.edit.row) ||
            (element.pass > 0 && elem(element.pass).flags.has(ElemFlag::Hidden)) ||
            elem(element.ruleHead).subtype == ruleSubtype::petriNet)
            return;

        const Rect box = foldBoxRect(element);
        const Rect sign = box.grown(-2, -2);
        const Point centre{box.left + box.width() / 2, box.top + box.height() / 2};
        painter.setPen(penBlack);
        painter.setBrush(brushWhite);
        painter.rectangle(box);
        // The horizontal stroke alone is a minus, for an open branch; the vertical stroke of a
        // folded element makes it a plus.
        painter.line(sign.left, centre.y, sign.right, centre.y);
        if (folded)
            painter.line(centre.x, sign.top, centre.x, sign.bottom);
    }

    /// Frames the element at which an automaton or the Mimic chain waits.
    static void drawRunFrame(Painter& painter, int row)
    {
        // Without the noNode test, an idle chain would frame any row whose own nodeAddress is
        // noNode.
        if (shell().panelState().chain.mark == noNode || elem(row).nodeAddress != shell().panelState().chain.mark)
            return;
        painter.setPen(penMark);
        painter.setBrush(brushHollow);
        painter.rectangle(paintedRect(elem(row)).grown(runFrameMargin, runFrameMargin));
    }

    /// The rows of open panels float above the diagram and are drawn with the overlays.
    template <typename Action>
    void forEachRow(Action action) const
    {
        for (int row = first_; row < end_; ++row) {
            if (geometry_.takesRow(elem(row)) && !isGroupBox(elem(elem(row).ruleHead)))
                action(row);
        }
    }

    const Interaction& interaction_;
    const CanvasGeometry& geometry_;
    int top_;
    int bottom_;
    int first_;
    int end_;
};

void drawWiringBanner(Painter& painter, const CanvasGeometry& geometry)
{
    constexpr int indent = 50, pitch = 50, lines = 30;
    painter.setFont(FontSlot::Tilted);
    painter.setTextColor(penSilver.color);
    for (int line = 0; line < lines; ++line)
        painter.text(geometry.canvasRect.left + indent, line * pitch, "WIRING MODE - right click to clear");
}

void drawHintLine(Painter& painter, const CanvasGeometry& geometry)
{
    const bool editing = shell().interaction().edit.row >= levelFirst[curLevel] ||
                         settings().sys2Flags.has({Sys2::ElementInFormula, Sys2::CellInFormula});
    painter.setFont(FontSlot::Label);
    painter.setTextColor(hintLineColor);
    painter.text(geometry.canvasRect.left + hintLineAt.x, hintLineAt.y,
                 editing ? "Left click on background to KEEP changes.      Right click to CANCEL changes."
                         : "Left or right click icons to edit element contents.");
}

void drawPageLines(Painter& painter, const CanvasGeometry& geometry)
{
    painter.setFont(FontSlot::Label);
    painter.setPen(penPageLine);
    painter.setTextColor(colorDim);
    // Break 0 is the top of page 1 and gets no line. Break N closes page N, and its label stands
    // above the line. A break at 1000 with the view origin at 400 is drawn at y 596.
    for (int page = 1; page < geometry.pageBreakCount(); ++page) {
        const int y = geometry.pageBreaks[page] - geometry.viewOrgY - pageLineRise;
        // The extra labelHeight() keeps a label in view when its line is just below the canvas.
        if (y < geometry.canvasRect.top || y > geometry.canvasRect.bottom + labelHeight())
            continue;
        painter.line(hintLineAt.x, y, geometry.canvasRect.right - pageLineInset, y);
        painter.text(geometry.canvasRect.right - pageLabelInset, y - labelHeight(), "Page " + std::to_string(page));
    }
}

/// Draws a band of the diagram on white, and leaves alone what the hit test knows of the screen's origin.
void drawOffScreen(Painter& painter, CanvasGeometry& geometry, const Rect& area, Point origin, const DiagramBand& band)
{
    // The band was built before these swaps but refers to the same geometry, so it draws with the
    // new origin. Clearing the hovers keeps a hovered row from being raised or losing its fold box
    // in the output.
    const ScopedValue rect(geometry.canvasRect, area);
    const ScopedValue originX(geometry.viewOrgX, origin.x);
    const ScopedValue originY(geometry.viewOrgY, origin.y);
    const ScopedValue hover(shell().interaction().hover.element, noRow);
    const ScopedValue panelHover(shell().panelState().selection.hovered, noRow);
    painter.fill(area, colorWhite);
    if (canvasShowsDiagram())
        band.draw(painter);
}

} // namespace

void paintDiagram(Painter& painter, const Interaction& interaction, CanvasGeometry& geometry)
{
    painter.fill(geometry.canvasRect, paintFlags().has(ViewFlag::CanvasActive) ? colorWhite : brushBack.color);
    // Cleared before the early return, so that a view without a diagram leaves an empty run and
    // not the rows of the last painting.
    geometry.firstShown = geometry.shownEnd = 0;
    if (!canvasShowsDiagram())
        return;
    geometry.viewOrgX = documents().current().scrollX;
    geometry.viewOrgY = documents().current().scrollY;
    if (interaction.state == UiState::Wiring)
        drawWiringBanner(painter, geometry);
    drawHintLine(painter, geometry);

    // The origin must be current by now, as it turns the canvas edges into diagram coordinates.
    // With an origin of 400 and a canvas bottom of 800, the band runs from 400 to 1200 plus
    // boxHeight(0).
    const DiagramBand band(interaction, geometry, geometry.viewOrgY,
                           geometry.viewOrgY + geometry.canvasRect.bottom + boxHeight(0));
    geometry.firstShown = band.first();
    geometry.shownEnd = band.end();
    const bool overlays = paintFlags().has(ViewFlag::Overlays);
    // While the cell editor is open, neither page lines nor elements are painted, yet firstShown
    // and shownEnd still describe the band.
    if (interaction.edit.row != fixedRow::cellEditor) {
        if (overlays)
            drawPageLines(painter, geometry);
        band.draw(painter);
    }
    if (interaction.edit.row == fixedRow::editBox)
        drawOpenEditBox(painter);
    if (overlays)
        drawOverlays(painter, interaction);
    drawRubberBand(painter, interaction);
}

void paintDiagramPicture(Painter& painter, int width, int height)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // The page brush is put back by hand at the end, so a return added in between must restore it
    // too.
    const Brush screenPage = painter.pageBrush();
    painter.setPageBrush(brushPicture);
    const Point origin{documents().current().scrollX, documents().current().scrollY};
    drawOffScreen(painter, geometry, {0, 0, width, height}, origin,
                  DiagramBand(shell().interaction(), geometry, origin.y, origin.y + height));
    painter.setPageBrush(screenPage);
}

void paintDiagramPage(Painter& painter, int page, int width, int height)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    const ScopedValue printing(settings().sys1Flags, settings().sys1Flags | Sys1::PagePainting);
    // A number out of range moves to the nearest page, and the label follows it: asking for page 9
    // of 3 paints page 3. This needs a pageBreakCount() of at least 1.
    const int index = std::clamp(page, 1, geometry.pageBreakCount());
    const int top = geometry.pageBreaks[index - 1];
    // The band includes its bottom, hence the 1 taken off: with breaks at 0, 1000 and 2000, page 2
    // covers 1000 to 1999. The last page has no closing break and takes the full paper height.
    const int bottom = index < geometry.pageBreakCount() ? geometry.pageBreaks[index] - 1 : top + height;
    drawOffScreen(painter, geometry, {0, 0, width, height}, {0, top},
                  DiagramBand(shell().interaction(), geometry, top, bottom));

    painter.setFont(FontSlot::Label);
    painter.setTextColor(hintLineColor);
    painter.text(width - printedLabelInset, height - labelHeight() - pageLineRise, "Page " + std::to_string(index));
}

} // namespace tavrik
