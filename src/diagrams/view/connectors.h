#pragma once

#include "ui/painter.h"

/// The lines of a railway diagram.
namespace tavrik {

/// Where the parts of one element lie on the canvas.
struct ElementPlace {
    explicit ElementPlace(int elementRow);

    int textLeft() const;
    int textRight() const;
    int textTop() const;

    int row;
    int leftEnd;  ///< Where its stretch of line begins.
    int rightEnd; ///< Where the next element's begins.
    int lineY;
    Rect box;
};

/// Draws a jump, a succeed, an arc or a dotted link, which are marks on the line. False for an element with a box.
bool drawBoxlessElement(Painter& painter, const ElementPlace& place);

/// The pieces of line on either side of a box, with their junction dots and the end mark of the rule.
void drawStubs(Painter& painter, const ElementPlace& place);

/// The vertical bars of the forks and joins that reach into a band of the page.
void drawBars(Painter& painter, int top, int bottom);

/// The dotted line from the end of a row back to the element that continues it on the next one.
void drawLinkElbow(Painter& painter, int row);

} // namespace tavrik
