#pragma once

#include "shell/geometry.h"
#include "shell/panel_view_state.h"

namespace tavrik {

class Painter;

// The first two columns of the SERIES sheet, listed at the right edge of the panel view from its top row on.

void drawSeriesList(Painter& painter, const Rect& view, SeriesList& list);

/// Whether the list, as last drawn, holds a point.
bool seriesListHolds(Point point, const SeriesList& list);

/// Whether the wheel moves the list rather than the panel.
bool wheelStepsSeries(Point point, const SeriesList& list);

/// Moves the list down by a page, or with -1 up.
void pageSeriesList(SeriesList& list, int direction);

} // namespace tavrik
