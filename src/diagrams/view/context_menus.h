#pragma once

#include "diagrams/hit_test.h"

#include <string_view>

class QMenu;

namespace tavrik {

class CommandTarget;

/// A right press in the diagram: shows the menu for what was hit, or cancels what is under way.
void showDiagramMenu(HitCode hit, bool control);

} // namespace tavrik
