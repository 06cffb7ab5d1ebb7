/*
 * Prints the current level by laying it out afresh for the paper and drawing each page by way of
 * an enlarged image. printDiagram turns the dialog's answer into a page range and a choice of
 * rules; printDiagramOn hides unpicked rules, lays out, prints, shows the rules again and calls
 * for a new layout. Hidden rules are remembered by row, so rows must keep their numbers until they
 * are shown again.
 */
#include "diagrams/view/diagram_printing.h"

#include "diagrams/layout.h"
#include "diagrams/view/diagram_canvas.h"
#include "diagrams/view/diagram_painter.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "panels/venue_expansion.h"
#include "platform/scope.h"
#include "shell/canvas_geometry.h"
#include "shell/flag_words.h"
#include "shell/interaction.h"
#include "shell/shell.h"
#include "ui/views.h"

#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace tavrik {
namespace {

// A printable area of 200 by 280 mm becomes 1000 by 1400 canvas pixels, and with the oversampling
// an image of 3000 by 4200 dots.
constexpr int printScale = 5;   ///< Canvas pixels to the millimetre.
constexpr int oversampling = 3; ///< Printed dots to the canvas pixel, so that text comes out sharp.

/// Hides, in the rows only, the rules that are not picked, and returns their heads.
std::vector<int> hideUnpickedRules()
{
    Interaction& interaction = shell().interaction();
    std::vector<int> hidden;
    std::vector<int> pickedHeads;
    for (const PickedElement& picked : interaction.pickList)
        pickedHeads.push_back(elem(rowOfNode(picked.node)).ruleHead);
    for (int row = levelFirst[curLevel]; !interaction.pickList.empty() && row < levelEnd[curLevel]; ++row) {
        Element& head = elem(row);
        // Heads that were hidden already are not listed, or the caller would show them afterwards.
        // With heads at rows 10, 20 and 30 and one pick under 20, rows 10 and 30 are hidden and
        // returned.
        if (head.routeFlags.has(RouteFlag::Entry) && !head.flags.has(ElemFlag::Hidden) &&
            std::find(pickedHeads.begin(), pickedHeads.end(), row) == pickedHeads.end()) {
            head.flags.set(ElemFlag::Hidden);
            hidden.push_back(row);
        }
    }
    return hidden;
}

QImage pageImage(int page, QSize size)
{
    QImage image(size * oversampling, QImage::Format_RGB32);
    // The ratio lets drawing go on in canvas pixels although the image is larger. The fill below
    // is needed because a new QImage has undefined contents.
    image.setDevicePixelRatio(oversampling);
    image.fill(Qt::white);
    Painter painter(image);
    paintDiagramPage(painter, page, size.width(), size.height());
    return image;
}

void printPages(QPrinter& printer, QSize pageSize)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    QPainter paper;
    if (!paper.begin(&printer)) {
        printOut("!Cannot start the print job.\n");
        return;
    }
    // A range of 0 to 0 stands for all pages, and 2 to 9 on a diagram of 4 pages prints 2 to 4.
    // The page count is read only now, after the layout for this paper.
    const int first = std::max(1, printer.fromPage());
    const int last =
        printer.toPage() ? std::min(printer.toPage(), geometry.pageBreakCount()) : geometry.pageBreakCount();
    for (int page = first; page <= last; ++page) {
        // Asked for between pages only, so that no blank sheet is added at either end.
        if (page > first)
            printer.newPage();
        paper.drawImage(paper.viewport(), pageImage(page, pageSize));
    }
}

} // namespace

void printDiagram()
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    Interaction& interaction = shell().interaction();
    // Picked rules are offered, and chosen, as the selection; the dialog prints what is chosen there.
    const bool picked = !interaction.pickList.empty();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName("Test Document");
    if (picked)
        printer.setPrintRange(QPrinter::Selection);
    QPrintDialog dialog(&printer, views().diagram);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, picked);
    dialog.setMinMax(1, geometry.pageBreakCount());
    dialog.setFromTo(1, geometry.pageBreakCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const bool selection = printer.printRange() == QPrinter::Selection;
    // The dialog was offered the page count of the present layout. If that was 3 and the paper
    // needs 5, keeping 1 to 3 would lose two pages.
    if (printer.printRange() == QPrinter::AllPages || selection) // the paper decides how many there are
        printer.setFromTo(0, 0);
    printDiagramOn(printer, selection ? PrintedRules::PickedIfAny : PrintedRules::All);
}

void printDiagramOn(QPrinter& printer, PrintedRules rules)
{
    Interaction& interaction = shell().interaction();
    const QSize pageSize = (printer.pageLayout().paintRect(QPageLayout::Millimeter).size() * printScale).toSize();
    const bool onlyPicked = rules == PrintedRules::PickedIfAny && !interaction.pickList.empty();
    const std::vector<int> hidden = onlyPicked ? hideUnpickedRules() : std::vector<int>();
    {
        CanvasGeometry& geometry = shell().canvasGeometry();
        // With these flags off, EditorCanvas::redraw does nothing, so the screen keeps its picture
        // while the layout is the printer's.
        const ScopedValue noScreen(shell().frameState().viewFlags,
                                   paintFlags().without({ViewFlag::ScreenLayout, ViewFlag::Overlays}));
        const ScopedValue noRemarks(geometry.hideRemarks, geometry.hideRemarks || onlyPicked);
        // The paper height, the flags and the hidden rules must all be in place before
        // layoutElems, which arranges the rows that printPages then draws.
        geometry.pageHeight = pageSize.height();
        layoutElems();
        printPages(printer, pageSize);
    }
    for (const int head : hidden)
        elem(head).flags.clear(ElemFlag::Hidden);
    relayoutVenue();
}

} // namespace tavrik
