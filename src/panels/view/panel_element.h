#pragma once

#include "ui/painter.h"

namespace tavrik {

/// Draws a frame or a frame item at its physical size: as a button, a text block, a text box or a plain frame.
void drawElement(Painter& painter, int row, Point origin = {});

/// The size that a row needs for its text.
Point panelTextSize(int row);

/// Draws a row's text within a rectangle, aligned by its panel flags.
void drawPanelText(Painter& painter, int row, const Rect& box);

} // namespace tavrik
