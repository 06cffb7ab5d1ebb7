#pragma once

#include "shell/geometry.h"

#include <string_view>

class QKeyEvent;

namespace tavrik {

struct EditBuffer;

// A field of a panel is edited in the canvases' edit buffer. Every change is stored in the field at once.

bool isEditingField();

/// Opens a field for editing, with the caret at a point of the view.
void beginEdit(int row, Point point);

/// The boundary of the edited text that is nearest to a point.
int caretFromX(int row, Point point);

/// Runs one of the edit buffer's operations on the edited field, if there is one.
void changeField(void (EditBuffer::*edit)());

void typeIntoField(std::string_view text);

void handlePanelKey(QKeyEvent& event);

} // namespace tavrik
