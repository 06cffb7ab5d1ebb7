#pragma once

#include "ui/painter.h"

namespace tavrik {

struct Interaction;

/// What lies over the diagram on screen: the wiring buttons, the hover mark, the palette, the scroll buttons, the open
/// panels, the viewport marker and the hint.
void drawOverlays(Painter& painter, const Interaction& interaction);

/// The outline of the range being dragged out, if one is.
void drawRubberBand(Painter& painter, const Interaction& interaction);

} // namespace tavrik
