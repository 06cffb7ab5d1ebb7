#pragma once

#include <string_view>

class QWidget;

namespace tavrik {

/// Shows a bar with a text over the bottom of the Guide or the Trace, at once. An empty text removes it.
void showNotice(std::string_view text);

/// Shows the texts of a row in the Formula pane, and brings that to the front.
void openElementInFormula(int row);

} // namespace tavrik
