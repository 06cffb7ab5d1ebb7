/*
 * Moves the visible part of the current document by background drag, wheel notches, the four
 * buttons or the viewport marker. All but the marker work out a target and hand it to one helper,
 * which stores it and places the marker to match. A marker drag runs the other way: grab, follow,
 * then turn the marker's place into a scroll position, and rest it last.
 */
#include "diagrams/scrolling.h"

#include "data/page_extents.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "shell/canvas_geometry.h"
#include "shell/cursor_kind.h"
#include "shell/interaction.h"
#include "shell/shell.h"

#include <fmt/format.h>

#include <algorithm>

namespace tavrik {
namespace {

// Stores the position as given, so callers must bound it first; their limits differ.
void scrollTo(int x, int y)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    documents().current().scrollX = x;
    documents().current().scrollY = y;
    placeViewportMarker(geometry, x, y);
}

/// The list of fetched pages remembers in its first element how far it has been read.
void recordReadingPosition()
{
    // An empty level has no first element to write to. The position is kept as hexadecimal text,
    // so a `scrollY` of 255 becomes "ff".
    const int first = levelFirst[curLevel];
    if (documents().shown == webPageDocSlot && first < levelEnd[curLevel]) {
        setElemCode(first, fmt::format("{:x}", documents().current().scrollY));
        putElem(first);
    }
}

} // namespace

void dragBackground(const Interaction& interaction)
{
    // Measured from the origin at the press, not from the last move, so repeated calls do not add
    // up. With origin 100, press at 400 and mouse at 370, the new x is 130.
    scrollTo(std::max(0, interaction.press.origin.x + interaction.band.from.x - interaction.mouse.x),
             std::max(0, interaction.press.origin.y + interaction.band.from.y - interaction.mouse.y));
}

void scrollDiagramByNotches(int notches)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    const int notchHeight = 2 * labelHeight() + 20;
    const int y = documents().current().scrollY + notches * notchHeight;
    // The lower limit lies a canvas height above `docOriginY`, so the wheel can go further up than
    // the buttons can.
    scrollTo(documents().current().scrollX,
             std::max(std::min(y, geometry.docHeight), docOriginY - geometry.canvasClient.height()));
}

bool isScrollButton(int row)
{
    // Relies on the button rows being numbered without other rows between them.
    return row >= fixedRow::scrollTop && row <= fixedRow::scrollEnd;
}

void pressScrollButton(int row)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // A canvas 900 high gives a step of 600, which leaves a third of the old view visible.
    const int step = geometry.canvasRect.height() * 2 / 3;
    // In a document too short to scroll this falls back to `docOriginY`, so "Down" and "End" then
    // lead to the top.
    const int lastY = std::max(docOriginY, geometry.docHeight - step - docOriginY);
    const DocSlot& doc = documents().current();
    switch (row) {
    case fixedRow::scrollTop:
        scrollTo(0, docOriginY);
        break;
    case fixedRow::scrollUp:
        scrollTo(doc.scrollX, std::max(doc.scrollY - step, docOriginY));
        break;
    case fixedRow::scrollDown:
        scrollTo(doc.scrollX, std::min(doc.scrollY + step, lastY));
        recordReadingPosition();
        break;
    // Every other row acts as "End", so ask `isScrollButton` first.
    default:
        scrollTo(0, lastY);
    }
}

void showWholeMarker()
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    geometry.thumbHalfW = geometry.thumbW / 2;
    geometry.thumbHalfH = geometry.thumbH / 2;
}

void grabMarker(ThumbDrag& thumb)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    showWholeMarker();
    thumb.grabbed.x = geometry.thumbX;
    thumb.grabbed.y = geometry.thumbY;
    thumb.active = true;
}

void followMarkerDrag(const Interaction& interaction)
{
    // Only the marker moves here; the document's scroll position stays until
    // `scrollDiagramToMarker`.
    CanvasGeometry& geometry = shell().canvasGeometry();
    geometry.thumbX = interaction.thumb.grabbed.x + interaction.mouse.x - interaction.band.from.x;
    geometry.thumbY = interaction.thumb.grabbed.y + interaction.mouse.y - interaction.band.from.y;
}

void scrollDiagramToMarker()
{
    // Needs the half sizes set by `showWholeMarker`, so it must run before `restMarker` shrinks
    // them. It writes the position directly and leaves the marker where it was dropped.
    CanvasGeometry& geometry = shell().canvasGeometry();
    documents().current().scrollX =
        std::max(0, scaled(geometry.thumbX - geometry.thumbHalfW, geometry.diagramRight, geometry.viewWidth));
    documents().current().scrollY = std::max(docOriginY, scaled(geometry.thumbY + docOriginY - geometry.thumbHalfH,
                                                                geometry.docHeight, geometry.viewHeight));
}

bool restMarker(ThumbDrag& thumb)
{
    CanvasGeometry& geometry = shell().canvasGeometry();
    // Must be read before the next lines overwrite the sizes and the drag state it compares.
    const bool changed =
        thumb.active || geometry.thumbHalfW > thumbRestingHalf || geometry.thumbHalfH > thumbRestingHalf;
    geometry.thumbHalfW = geometry.thumbHalfH = thumbRestingHalf;
    if (thumb.active) {
        thumb.active = false;
        setCursorKind(CursorKind::Arrow);
        setPageExtents(geometry); // brings back a marker that was let go outside the view
    }
    return changed;
}

} // namespace tavrik
