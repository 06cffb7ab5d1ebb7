#pragma once

#include "elements/element.h"
#include "shell/fonts.h"
#include "shell/geometry.h"

#include <string>
#include <vector>

/// The measures of a diagram's elements, and what a canvas knows of the diagram it shows. All in canvas pixels.
namespace tavrik {

/// Where a row was last painted.
inline Rect paintedRect(const Element& element)
{
    return {element.left, element.top, element.right, element.bottom};
}

inline void setPaintedRect(Element& element, const Rect& rect)
{
    element.left = rect.left;
    element.top = rect.top;
    element.right = rect.right;
    element.bottom = rect.bottom;
}

/// Whether a point lies in a rectangle or on any of its four edges, as the mouse is tested.
constexpr bool touches(const Rect& rect, int x, int y)
{
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

/// The height of a line of an element's label.
inline int labelHeight()
{
    return slotMetrics(FontSlot::Label).charHeight;
}

constexpr int elemGap = 8;                             ///< Outside an element's box, on either side.
constexpr int elemPad = 6;                             ///< Between the box and its text.
constexpr int elemSpacing = 2 * elemGap + 2 * elemPad; ///< From one element's text to the next one's.
constexpr int laneGap = 12;                            ///< The least distance between two bars.
constexpr int textInset = 4;                           ///< From the top of a box to its text.
constexpr int iconSize = 16;
constexpr int iconRoom = 20;        ///< What an icon takes of an element's width.
constexpr int iconZoneWidth = 24;   ///< The left part of a box, which counts as its icon.
constexpr int wireHandleWidth = 15; ///< The zone right of the hovered box, which starts wiring.

/// The height of the box around a label with that many line breaks.
inline int boxHeight(int lineBreaks)
{
    const CharMetrics metrics = slotMetrics(FontSlot::Label);
    return metrics.charHeight + metrics.lineHeight * lineBreaks + 2 * textInset;
}

/// From an element's y to the connector line through its box.
inline int connectorOffset()
{
    return labelHeight() / 2 + textInset;
}

/// The box with a minus or a plus right of a painted element.
inline Rect foldBoxRect(const Element& element)
{
    constexpr int half = 4;
    const int x = element.right + elemGap;
    const int y = element.top + connectorOffset();
    return Rect{x, y, x + 1, y + 1}.grown(half, half);
}

/// The handle on the bottom right corner of a painted frame or frame item.
inline Rect resizeHandleRect(const Element& element)
{
    constexpr int half = 6;
    return Rect{element.right, element.bottom, element.right, element.bottom}.grown(half, half);
}

/// A named group of element templates of the palette, which the side strip lists.
struct PanelGroup {
    int first = 0; ///< The row of the first member; 0 when there is no such group.
    int count = 0;
    int widest = 0; ///< The width of the widest member.

    explicit operator bool() const { return first != 0; }
};

/// The strip as it was last painted, and the group that it lists.
struct SideStrip {
    static constexpr int headerHeight = 24;
    static constexpr int footerHeight = 20;

    Rect box;
    int firstListed = 0; ///< How many members are scrolled off its top.
    int rows = 13;       ///< How many members it has room for.
    /// Where "Capture Element Images As..." has the strip write its members as tiles; empty for the private folder.
    std::string tileFolder;
    int tilesWritten = 0; ///< The number in the name of the tile written last.
    PanelGroup group;
};

/// Half the side of the viewport marker while it is not being dragged.
constexpr int thumbRestingHalf = 6;

/// What a canvas knows of the diagram or sheet it shows: how the last layout measured it, where the last paint put
/// it, and the size of the document against the size of the view, with the viewport marker that stands in for scroll
/// bars. The diagram canvas owns it; the sheet canvas shares its marker and its size.
struct CanvasGeometry {
    // Layout.

    /// Panels are laid out like other rules; otherwise they show at their physical size.
    bool panelsAsRules = true;
    /// Remarks take no row.
    bool hideRemarks = false;
    /// The document's rows were last expanded as a Petri net, with only places, transitions, jumps and rules; an
    /// expansion that repeats the last one does so again.
    bool petriNetRows = false;
    /// The right edge of the widest row, or of the sheet's last column.
    int diagramRight = 0;
    int pageHeight = 1100;
    /// Where each printed page begins; the first is 0.
    std::vector<int> pageBreaks{0};
    /// The width of the panel view, at which labels wrap, when the diagram was laid out.
    int laidOutViewWidth = 0;

    // The last paint.

    /// The drawing area.
    Rect canvasRect;
    /// The scroll origin of the diagram.
    int viewOrgX = 0, viewOrgY = 0;
    /// The rows that were drawn: the first, and one past the last.
    int firstShown = 0, shownEnd = 0;
    /// The x of the panel frame drawn last, at which the items of a panel's frame are placed.
    int frameX = 0;

    // The extents.

    /// The client area of the canvas; the canvas keeps it current.
    Rect canvasClient;
    int docHeight = 0;
    int viewWidth = 0, viewHeight = 0;
    int thumbX = 0, thumbY = 0; ///< The marker's centre.
    int thumbW = 0, thumbH = 0; ///< Its full size: the view as a share of the document.
    int thumbHalfW = thumbRestingHalf, thumbHalfH = thumbRestingHalf; ///< Half its size as drawn.

    /// The palette strip.
    SideStrip strip;

    int pageBreakCount() const { return static_cast<int>(pageBreaks.size()); }

    /// Whether the layout gives an element a place.
    bool takesRow(const Element& element) const
    {
        return !element.flags.has(ElemFlag::Hidden) && !elem(element.ruleHead).flags.has(ElemFlag::Hidden) &&
               !(hideRemarks && element.is(ElemType::Remark));
    }
};

} // namespace tavrik
