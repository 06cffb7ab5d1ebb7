#pragma once

#include "elements/types.h"

#include <string>
#include <vector>

namespace tavrik {

/// What the panel view has selected, and what the mouse holds down in it.
struct PanelSelection {
    int element = 0; ///< The selected panel element. It follows the mouse, and every run acts on it.
    int pressed = 0; ///< The frame item under the pressed mouse button.
};
inline PanelSelection panelSelection;

/// What Python's ask words answer about: an element in the low 24 bits, and the mode of the run above them.
inline Word askFlags = 0;
constexpr Word askElementMask = 0x00FFFFFF;
constexpr Word askModeMask = 0xFC000000;
constexpr Word askListMode = 0x08000000;

/// The N of the result variable trN; `noResultNumber` makes the next run look for an unused one.
constexpr int noResultNumber = -1;
inline int resultCounter = noResultNumber;

/// The DataFrame that the latest X placeholder stood for.
inline std::string xFrameName;

/// The X selection that the variable picker left, such as "@df,a,b". It counts while no column is marked X.
inline std::string xOverride;

/// The frames of the palette that serve as Operator toolbars, in file order.
inline std::vector<int> operatorToolbars;

/// Finds the toolbars among the rows of display level 1.
void collectOperatorToolbars();

/// One more than the largest N among the interpreter's variables trN; 0 when it has none.
int nextResultNumber();

/// First shown row of the series list at the panel's right edge; negative while the list is hidden.
inline int seriesTop = -1;

/// What the "comment" word last said about the element that Python is asking about.
inline std::string panelComment;

} // namespace tavrik
