#pragma once

#include <QSize>

namespace tavrik {

class Painter;

/// Draws the current sheet, with its cell editor and the canvas's marks, on a canvas of this size.
void paintSheet(Painter& painter, QSize canvas, bool noCursor = false);

} // namespace tavrik
