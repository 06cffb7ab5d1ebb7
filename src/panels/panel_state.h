#pragma once

#include <string>
#include <vector>

namespace tavrik {

/// The frames of the palette that serve as Operator toolbars, in file order.
inline std::vector<int> operatorToolbars;

/// Finds the toolbars among the rows of display level 1.
void collectOperatorToolbars();

/// First shown row of the series list at the panel's right edge; negative while the list is hidden.
inline int seriesTop = -1;

/// The selected element of the panel, and the button under the pressed mouse button; 0 for none.
inline int selElement = 0;
inline int pressedElement = 0;

/// What the "comment" word last said about the element that Python is asking about.
inline std::string panelComment;

} // namespace tavrik
