#pragma once

#include "panels/element_text.h"
#include "ui/painter.h"

namespace tavrik {

/// Draws a row's icon and lines in the current text colour, with the caret and selection while it is edited.
void drawElementText(Painter& painter, int row, const MeasuredText& text, Point at);

/// The lines, caret and selection alone.
void drawLabelLines(Painter& painter, int row, const MeasuredText& text, Point at);

} // namespace tavrik
