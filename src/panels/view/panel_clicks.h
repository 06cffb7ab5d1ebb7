#pragma once

#include "shell/geometry.h"
#include "shell/panel_view_state.h"

namespace tavrik {

/// Carries out a left click at a point of the panel canvas. The caller redraws.
void clickPanel(Point point, PanelViewState& panel);

/// Closes the picker and the inline group, ends the edit and selects nothing.
void clickEmptySpace(PanelSelection& selection);

/// Closes the inline group when the selected element lies in it.
void leaveInlineGroup(PanelSelection& selection);

} // namespace tavrik
