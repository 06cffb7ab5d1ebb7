#include "diagrams/scrolling.h"

#include "diagrams/interaction.h"
#include "diagrams/page_extents.h"
#include "elements/documents.h"
#include "elements/element_rows.h"
#include "elements/fixed_rows.h"
#include "shell/cursor_kind.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace tavrik {
namespace {

void scrollTo(int x, int y)
{
    currentDoc().scrollX = x;
    currentDoc().scrollY = y;
    placeViewportMarker(x, y);
}

/// The list of fetched pages remembers in its first element how far it has been read.
void recordReadingPosition()
{
    const int first = levelFirst[curLevel];
    if (curDocSlot == webPageDocSlot && first < levelEnd[curLevel]) {
        setElemCode(first, fmt::format("{:x}", currentDoc().scrollY));
        putElem(first);
    }
}

} // namespace

int scaled(int value, int numerator, int denominator)
{
    using Limits = std::numeric_limits<int>;
    const std::int64_t result = denominator ? std::int64_t{value} * numerator / denominator : 0;
    return static_cast<int>(std::clamp<std::int64_t>(result, Limits::min(), Limits::max()));
}

void dragBackground(const Interaction& interaction)
{
    scrollTo(std::max(0, interaction.press.origin.x + interaction.band.from.x - interaction.mouse.x),
             std::max(0, interaction.press.origin.y + interaction.band.from.y - interaction.mouse.y));
}

void scrollDiagramByNotches(int notches)
{
    const int notchHeight = 2 * labelHeight() + 20;
    const int y = currentDoc().scrollY + notches * notchHeight;
    scrollTo(currentDoc().scrollX, std::max(std::min(y, docHeight), docOriginY - canvasClient.height()));
}

bool isScrollButton(int row)
{
    return row >= fixedRow::scrollTop && row <= fixedRow::scrollEnd;
}

void pressScrollButton(int row)
{
    const int step = canvasRect.height() * 2 / 3;
    const int lastY = std::max(docOriginY, docHeight - step - docOriginY);
    const DocSlot& doc = currentDoc();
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
    default:
        scrollTo(0, lastY);
    }
}

void showWholeMarker()
{
    thumbHalfW = thumbW / 2;
    thumbHalfH = thumbH / 2;
}

void grabMarker(ThumbDrag& thumb)
{
    showWholeMarker();
    thumb.grabbed.x = thumbX;
    thumb.grabbed.y = thumbY;
    thumb.active = true;
}

void followMarkerDrag(const Interaction& interaction)
{
    thumbX = interaction.thumb.grabbed.x + interaction.mouse.x - interaction.band.from.x;
    thumbY = interaction.thumb.grabbed.y + interaction.mouse.y - interaction.band.from.y;
}

void scrollDiagramToMarker()
{
    currentDoc().scrollX = std::max(0, scaled(thumbX - thumbHalfW, diagramRight, viewWidth));
    currentDoc().scrollY = std::max(docOriginY, scaled(thumbY + docOriginY - thumbHalfH, docHeight, viewHeight));
}

bool restMarker(ThumbDrag& thumb)
{
    const bool changed = thumb.active || thumbHalfW > thumbRestingHalf || thumbHalfH > thumbRestingHalf;
    thumbHalfW = thumbHalfH = thumbRestingHalf;
    if (thumb.active) {
        thumb.active = false;
        setCursorKind(CursorKind::Arrow);
        setPageExtents(); // brings back a marker that was let go outside the view
    }
    return changed;
}

} // namespace tavrik
