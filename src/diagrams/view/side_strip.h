#pragma once

#include "ui/painter.h"

namespace tavrik {

/// Draws the members of `stripGroup` at the top right of the canvas, and records their places.
void drawSideStrip(Painter& painter);

} // namespace tavrik
