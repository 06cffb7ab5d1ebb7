#pragma once

#include <string_view>

class QWidget;

namespace tavrik {

/// Shows a bar with a text over the bottom of the Guide or the Trace, at once. An empty text removes it.
void showNotice(std::string_view text);

/// Moves a dialog to the left edge of the panel view, level with the mouse and within the screen.
void placeNearView(QWidget& dialog);

/// Shows the texts of a row in the Formula pane, and brings that to the front.
void openElementInFormula(int row);

} // namespace tavrik
