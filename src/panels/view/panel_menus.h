#pragma once

#include "shell/geometry.h"
#include "shell/panel_view_state.h"
#include "shell/shell.h"

namespace tavrik {

/// Offers what goes with the thing at a point of the panel canvas: a menu, a picker or a file browser.
void rightClickPanel(Point point, PanelViewState& panel);

/// Carries out a command of the panel view; false for any other. The caller redraws.
bool runPanelCommand(Cmd id, PanelViewState& panel);

} // namespace tavrik
