#pragma once

#include "shell/canvas_geometry.h"

/// The size of the document against the size of the view, and the viewport marker that stands in for scroll bars.
namespace tavrik {

constexpr int docOriginX = 0, docOriginY = 0;

/// `value * numerator / denominator` without overflow; 0 when the denominator is.
int scaled(int value, int numerator, int denominator);

/// Whether the canvas has a diagram to show: a file of the user's is open, or the canvas shows one of the program's
/// own views (Mimic, Depend, Maps, Policy), which are built while no file is open as well.
bool canvasShowsDiagram();

/// Recomputes the extents of the current diagram or sheet, and the marker's size and place.
void setPageExtents(CanvasGeometry& geometry);

/// Puts the marker where a diagram scrolled to that origin has it.
void placeViewportMarker(CanvasGeometry& geometry, int orgX, int orgY);

} // namespace tavrik
