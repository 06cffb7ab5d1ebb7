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

void dragBackground()
{
    scrollTo(std::max(0, downOrgX + bandX0 - mouseX), std::max(0, downOrgY + bandY0 - mouseY));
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

void grabMarker()
{
    showWholeMarker();
    thumbX0 = thumbX;
    thumbY0 = thumbY;
    thumbDragging = true;
}

void followMarkerDrag()
{
    thumbX = thumbX0 + mouseX - bandX0;
    thumbY = thumbY0 + mouseY - bandY0;
}

void scrollDiagramToMarker()
{
    currentDoc().scrollX = std::max(0, scaled(thumbX - thumbHalfW, diagramRight, viewWidth));
    currentDoc().scrollY = std::max(docOriginY, scaled(thumbY + docOriginY - thumbHalfH, docHeight, viewHeight));
}

bool restMarker()
{
    const bool changed = thumbDragging || thumbHalfW > thumbRestingHalf || thumbHalfH > thumbRestingHalf;
    thumbHalfW = thumbHalfH = thumbRestingHalf;
    if (thumbDragging) {
        thumbDragging = false;
        setCursorKind(CursorKind::Arrow);
        setPageExtents(); // brings back a marker that was let go outside the view
    }
    return changed;
}

} // namespace tavrik
