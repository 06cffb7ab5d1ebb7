#pragma once

#include "shell/geometry.h"

namespace tavrik {

/// Carries out a left click at a point of the panel canvas. The caller redraws.
void clickPanel(Point point);

/// Closes the picker and the inline group, ends the edit and selects nothing.
void clickEmptySpace();

/// Closes the inline group when the selected element lies in it.
void leaveInlineGroup();

} // namespace tavrik
