#pragma once

#include "ui/painter.h"

namespace tavrik {

struct CanvasGeometry;
struct Interaction;

/// Paints the current display level into the canvas's drawing area, with the palette strip, the hints and the viewport
/// marker. Records the rectangles that `hitTest` reads.
void paintDiagram(Painter& painter, const Interaction& interaction, CanvasGeometry& geometry);

/// Paints the elements alone on white, at the current scroll origin.
void paintDiagramPicture(Painter& painter, int width, int height);

/// Paints a printed page, counted from 1. The scroll origin stays as it is.
void paintDiagramPage(Painter& painter, int page, int width, int height);

} // namespace tavrik
