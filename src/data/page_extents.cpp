#include "data/page_extents.h"

#include "data/data_slots.h"
#include "data/sheet_metrics.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "shell/flag_words.h"
#include "shell/shell.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

namespace tavrik {
namespace {

constexpr int smallestThumb = 40;

/// A document counts as at least as large as the view.
void sizeMarker(CanvasGeometry& geometry)
{
    geometry.diagramRight = std::max(geometry.diagramRight, geometry.viewWidth);
    geometry.docHeight = std::max(geometry.docHeight, geometry.viewHeight);
    geometry.thumbW = std::max(scaled(geometry.viewWidth, geometry.viewWidth, geometry.diagramRight), smallestThumb);
    geometry.thumbH = std::max(scaled(geometry.viewHeight, geometry.viewHeight, geometry.docHeight), smallestThumb);
}

void setSheetExtents(CanvasGeometry& geometry)
{
    const DataSlot& sheet = curSheetSlot();
    const auto widthOf = [&](int columns) {
        const auto first = sheet.columnWidth.begin();
        return sheetCharWidth() * std::accumulate(first, first + std::clamp(columns, 0, maxSheetColumns), 0);
    };
    const int gutter = sheetCharWidth() * gutterChars;
    const int pitch = sheetRowPitch();

    geometry.diagramRight = gutter + widthOf(sheet.columnCount);
    geometry.docHeight = pitch * sheet.rowCount;
    sizeMarker(geometry);
    geometry.thumbX = gutter + scaled(widthOf(sheet.firstColumn), geometry.viewWidth, geometry.diagramRight);
    geometry.thumbY = pitch + pitch / 2 + scaled(pitch * sheet.firstRow, geometry.viewHeight, geometry.docHeight);
}

void setDiagramExtents(CanvasGeometry& geometry)
{
    const int last = levelEnd[curLevel] - 1;
    geometry.docHeight = last >= levelFirst[curLevel] ? elem(last).y + boxHeight(elem(last).lineCount) : 0;
    sizeMarker(geometry);
    placeViewportMarker(geometry, documents().current().scrollX, documents().current().scrollY);
}

} // namespace

int scaled(int value, int numerator, int denominator)
{
    using Limits = std::numeric_limits<int>;
    const std::int64_t result = denominator ? std::int64_t{value} * numerator / denominator : 0;
    return static_cast<int>(std::clamp<std::int64_t>(result, Limits::min(), Limits::max()));
}

void setPageExtents(CanvasGeometry& geometry)
{
    geometry.viewWidth = geometry.canvasClient.width();
    geometry.viewHeight = geometry.canvasClient.height();
    if (canvasView().has(CanvasFlag::SheetMode))
        setSheetExtents(geometry);
    else
        setDiagramExtents(geometry);
}

void placeViewportMarker(CanvasGeometry& geometry, int orgX, int orgY)
{
    geometry.thumbX = geometry.thumbW / 2 + scaled(orgX, geometry.viewWidth, geometry.diagramRight);
    geometry.thumbY = geometry.thumbH / 2 + scaled(orgY, geometry.viewHeight, geometry.docHeight);
}

bool canvasShowsDiagram()
{
    return documents().userEnd > documents().firstTab ||
           canvasView().has(
               {CanvasFlag::MimicView, CanvasFlag::DependView, CanvasFlag::MapsView, CanvasFlag::PolicyView});
}

} // namespace tavrik
