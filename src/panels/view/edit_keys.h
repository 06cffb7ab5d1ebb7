#pragma once

// The keys of an element text edited in place, alike in the diagram, the spreadsheet and the panels.

#include <string>

class QKeyEvent;

namespace tavrik {

struct EditBuffer;

/// Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V select, copy, cut and paste in the edited text; false for any other key.
bool runEditShortcut(EditBuffer& buffer, const QKeyEvent& event);

/// What a key types into the edited text: nothing while Alt is held, and a control character only while Ctrl is.
std::u32string typedCharacters(const QKeyEvent& event);

} // namespace tavrik
