/*
 * Works out how large the document is against the view, and from that the size and place of the
 * viewport marker. setPageExtents reads the view size first, then takes the sheet or the diagram
 * branch. Each branch sets its raw extents, calls sizeMarker, and only then places the marker,
 * because sizeMarker may raise the extents that the placing divides by.
 */
#include "diagrams/page_extents.h"

#include "data/data_slots.h"
#include "data/sheet_metrics.h"
#include "diagrams/scrolling.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "shell/flag_words.h"
#include "shell/shell.h"

#include <algorithm>
#include <numeric>

namespace tavrik {
namespace {

constexpr int smallestThumb = 40;

/// A document counts as at least as large as the view.
void sizeMarker()
{
    // In a view 600 high, a document of 200 counts as 600, while one of 2000 keeps its height.
    diagramRight = std::max(diagramRight, viewWidth);
    docHeight = std::max(docHeight, viewHeight);
    thumbW = std::max(scaled(viewWidth, viewWidth, diagramRight), smallestThumb);
    thumbH = std::max(scaled(viewHeight, viewHeight, docHeight), smallestThumb);
}

void setSheetExtents()
{
    const DataSlot& sheet = curSheetSlot();
    const auto widthOf = [&](int columns) {
        // The clamp keeps the sum inside the stored column widths, whatever column count the sheet
        // gives.
        const auto first = sheet.columnWidth.begin();
        return sheetCharWidth() * std::accumulate(first, first + std::clamp(columns, 0, maxSheetColumns), 0);
    };
    const int gutter = sheetCharWidth() * gutterChars;
    const int pitch = sheetRowPitch();

    diagramRight = gutter + widthOf(sheet.columnCount);
    docHeight = pitch * sheet.rowCount;
    sizeMarker();
    // The place starts after the gutter and one and a half rows down, unlike in a diagram, where
    // it starts at half the marker's size.
    thumbX = gutter + scaled(widthOf(sheet.firstColumn), viewWidth, diagramRight);
    thumbY = pitch + pitch / 2 + scaled(pitch * sheet.firstRow, viewHeight, docHeight);
}

void setDiagramExtents()
{
    const int last = levelEnd[curLevel] - 1;
    // The lower edge of the level's last row is the height; an empty level gives 0, which
    // sizeMarker raises to the view height.
    docHeight = last >= levelFirst[curLevel] ? elem(last).y + boxHeight(elem(last).lineCount) : 0;
    sizeMarker();
    placeViewportMarker(currentDoc().scrollX, currentDoc().scrollY);
}

} // namespace

void setPageExtents()
{
    viewWidth = canvasClient.width();
    viewHeight = canvasClient.height();
    if (canvasView().has(CanvasFlag::SheetMode))
        setSheetExtents();
    else
        setDiagramExtents();
}

void placeViewportMarker(int orgX, int orgY)
{
    thumbX = thumbW / 2 + scaled(orgX, viewWidth, diagramRight);
    thumbY = thumbH / 2 + scaled(orgY, viewHeight, docHeight);
}

bool canvasShowsDiagram()
{
    return docSlotCount > firstDocTab || canvasView().has({CanvasFlag::MimicView, CanvasFlag::DependView,
                                                           CanvasFlag::MapsView, CanvasFlag::PolicyView});
}

} // namespace tavrik
