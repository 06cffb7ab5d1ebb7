#pragma once

#include "ui/painter.h"

#include <string>

/// The editor's own boxes, which float over a view.
namespace tavrik {

/// A tooltip that stands above a point, moved left where it would leave the view. The text is not escaped.
void drawHintBox(Painter& painter, std::string text, Point at);

/// Draws a fixed row: the hint box with its id as the text, the edit box, a scroll button or a wiring button.
void drawElementFrame(Painter& painter, int row, Point at);

/// The edit box where it was last drawn, with the text being edited.
void drawOpenEditBox(Painter& painter);

} // namespace tavrik
