#pragma once

#include "panels/view/panel_tips.h"
#include "shell/geometry.h"

namespace tavrik {

/// Draws the current panel, as the last layout placed it, into the rectangle of a view.
void paintPanel(Painter& painter, const Rect& view, const PanelPointer& pointer);

/// Draws one row: its box, its icon and text, and the buttons and notes beside it.
void drawPanelRow(Painter& painter, int row, const Rect& view);

} // namespace tavrik
