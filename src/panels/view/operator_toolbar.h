#pragma once

#include "shell/panel_view_state.h"

namespace tavrik {

/// Carries out a button of the selected Operator's toolbar. The button's label names its action.
void pressToolbarButton(int button, PanelViewState& panel);

/// Shows the series list from its first row, and tells the next run that its result is wanted there.
void showSeriesList(SeriesList& list);

} // namespace tavrik
