#pragma once

#include "shell/geometry.h"

namespace tavrik {

class Painter;

// The first two columns of the SERIES sheet, listed at the right edge of the panel view from row `seriesTop` on.

void drawSeriesList(Painter& painter, const Rect& view);

/// Whether the list, as last drawn, holds a point.
bool seriesListHolds(Point point);

/// Whether the wheel moves the list rather than the panel.
bool wheelStepsSeries(Point point);

/// Moves the list down by a page, or with -1 up.
void pageSeriesList(int direction);

} // namespace tavrik
