#pragma once

namespace tavrik {

/// Carries out a button of the selected Operator's toolbar. The button's label names its action.
void pressToolbarButton(int button);

/// Shows the series list from its first row, and tells the next run that its result is wanted there.
void showSeriesList();

} // namespace tavrik
