#pragma once

#include "ui/painter.h"

namespace tavrik {

/// Draws a row as part of a railway diagram, at its place less the view origin: its stretch of the connector line, its
/// box, its text and its corner labels. Records the box as the row's painted rectangle.
void drawElementBox(Painter& painter, int row);

} // namespace tavrik
