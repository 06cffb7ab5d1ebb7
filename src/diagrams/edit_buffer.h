#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// The text being edited in place, shared by the canvases and the panel view.
///
/// Positions are boundaries counted from 1: boundary n lies before byte n - 1 of the text, always between two code
/// points.
namespace tavrik {

/// An edit in place: its text, its caret and selection, and the text it began with.
struct EditBuffer {
    /// The text, in UTF-8 and with its entities decoded.
    std::string text;
    /// The caret; 0 when no edit is open.
    int caret = 0;
    /// The other end of the selection; 0 or equal to `caret` when nothing is selected.
    int anchor = 0;
    /// Whether a typed character replaces the one at the caret.
    bool overwrite = false;
    /// The text with which the edit began.
    std::string original;
};
inline EditBuffer editBuffer;

/// The longest value, once escaped, that an attribute line holds.
constexpr std::size_t maxEditedValue = 28674;

/// Fills the buffer at the start of an edit, with the caret before the first character.
void startEditBuffer(std::string text);

/// The text with which the edit began.
const std::string& editOriginal();

/// Types a character at the caret. Prints a message and returns false when the text would grow too long.
bool editInsertChar(char32_t character);

/// Types UTF-8 text in place of the selection, or nothing at all when the text would grow too long.
bool editInsertText(std::string_view text);

/// Deletes the character after the caret.
void editDeleteChar();

void editDeleteSelection();

/// The Delete key: removes the selection, or else the character after the caret.
void editDeleteForward();

/// The Backspace key: removes the selection, or else the character before the caret.
void editBackspace();

bool editHasSelection();
std::string editSelectedText();

/// Move the caret by one character and drop the selection; false at the end of the text.
bool editCaretLeft();
bool editCaretRight();

/// Puts the caret at a boundary and drops the selection.
void editPlaceCaret(int boundary);
/// Puts the caret after the last character and drops the selection, while an edit is open.
void editCaretToEnd();

/// Selects the letters, digits, underscores and dots around the caret.
void editSelectWord();

/// Selects the whole text, leaving the caret at its end.
void editSelectAll();

/// The clipboard commands of the in-place editor. The caller repaints.
void editCut();
void editCopy();
void editPaste();

} // namespace tavrik
