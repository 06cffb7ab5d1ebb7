#pragma once

#include "elements/types.h"
#include "ui/painter.h"

namespace tavrik {

/// Draws an entry of the icon store with its top left corner at a point; nothing for 0.
void drawIconPixels(Painter& painter, Word icon, Point at);

/// Draws a row's pixel image, if it has one.
void drawPixelImage(Painter& painter, int row, Point at);

} // namespace tavrik
