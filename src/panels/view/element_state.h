#pragma once

#include "ui/paint_set.h"

/// The boxes behind elements, in the colours of their state.
namespace tavrik {

enum class BoxShape {
    None,    ///< Only the colours are selected.
    Shaded,  ///< White to grey, tan when hovered, with a shadow.
    Face,    ///< In the colour of a button, with a shadow.
    Flat,    ///< In the style's brush.
    Capsule, ///< With round ends.
    Button,  ///< Raised, or pressed.
    Field,   ///< In the brush of the element's state.
};

struct BoxStyle {
    BoxShape shape = BoxShape::Shaded;
    Pen pen = penSilver;
    Brush brush = brushWhite;
    Color textColor = colorLabel;
};

/// Whether the mouse is over the row, in the diagram or in the panel view.
bool isHovered(int row);

/// Fills a row's box and leaves the text colour selected.
void drawElementState(Painter& painter, const Rect& box, const BoxStyle& style, int row);

/// A raised box, or a sunken one while the row is pressed. Drawing releases a row that the mouse has left.
void draw3DBox(Painter& painter, Brush brush, const Rect& box, int row);

/// A sunken field in the current brush.
void drawSunkenFrame(Painter& painter, const Rect& box);
/// A white sunken field, tooltip-coloured while the row is hovered.
void drawSunkenBox(Painter& painter, const Rect& box, int row);

/// A square in the page colour around a point.
void drawDot(Painter& painter, Point centre, int radius);

enum class Elbow { HorizontalFirst, VerticalFirst };
void drawElbow(Painter& painter, Point from, Point to, Elbow order);

} // namespace tavrik
