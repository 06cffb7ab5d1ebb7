#pragma once

#include "panels/view/panel_tips.h"
#include "shell/geometry.h"
#include "shell/panel_view_state.h"

namespace tavrik {

/// Draws the current panel, as the last layout placed it, into the rectangle of a view.
void paintPanel(Painter& painter, const Rect& view, const PanelPointer& pointer, PanelViewState& state);

/// Draws one row: its box, its icon and text, and the buttons and notes beside it.
void drawPanelRow(Painter& painter, int row, const Rect& view, const PanelSelection& selection);

} // namespace tavrik
