#pragma once

#include "diagrams/hit_test.h"

/// What a click does to an element of the diagram, by its type, the zone that the mouse hit and the view.
namespace tavrik {

void clickElement(int row, bool control);
void doubleClickElement(int row);

/// A press while a label is being edited: it moves the caret, or moves the edit on, or ends it.
void clickWhileEditing(HitCode hit);

/// Opens an element's texts in the Formula pane, until the next press on the background.
void editInFormulaPane(int row);

/// Opens the property panel that goes with an element's type.
void openElementProperties(int row);

} // namespace tavrik
