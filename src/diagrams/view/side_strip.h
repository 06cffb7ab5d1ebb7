#pragma once

#include "ui/painter.h"

namespace tavrik {

/// Draws the members of the strip's group at the top right of the canvas, and records their places.
void drawSideStrip(Painter& painter);

} // namespace tavrik
