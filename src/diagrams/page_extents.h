#pragma once

#include "diagrams/geometry.h"

/// The size of the document against the size of the view, and the viewport marker that stands in for scroll bars.
namespace tavrik {

/// The client area of the canvas; the canvas keeps it current.
inline Rect canvasClient;

constexpr int docOriginX = 0, docOriginY = 0;
inline int docHeight = 0;
inline int viewWidth = 0, viewHeight = 0;

/// Half the side of the marker while it is not being dragged.
constexpr int thumbRestingHalf = 6;
inline int thumbX = 0, thumbY = 0; ///< The marker's centre.
inline int thumbW = 0, thumbH = 0; ///< Its full size: the view as a share of the document.
inline int thumbHalfW = thumbRestingHalf, thumbHalfH = thumbRestingHalf; ///< Half its size as drawn.

/// Whether the canvas has a diagram to show: a file of the user's is open, or the canvas shows one of the program's
/// own views (Mimic, Depend, Maps, Policy), which are built while no file is open as well.
bool canvasShowsDiagram();

/// Recomputes the extents of the current diagram or sheet, and the marker's size and place.
void setPageExtents();

/// Puts the marker where a diagram scrolled to that origin has it.
void placeViewportMarker(int orgX, int orgY);

} // namespace tavrik
