#pragma once

#include "elements/types.h"

#include <cstddef>
#include <string>
#include <string_view>

/// The text being edited in place, in a canvas or in a field of the panel view.
///
/// Positions are boundaries counted from 1: boundary n lies before byte n - 1 of the text, always between two code
/// points.
namespace tavrik {

/// An edit in place: its text, its caret and selection, and the text it began with. Clipboard commands leave the
/// repaint to the caller.
struct EditBuffer {
    /// The element whose text is being edited; none when no edit is open.
    ElementRow row;
    /// The node that the row showed when the edit began. An expansion may give the row to another one.
    NodeId node = noNode;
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

    /// Fills the buffer at the start of an edit, with the caret before the first character.
    void start(std::string begun);

    /// Types a character at the caret. Prints a message and returns false when the text would grow too long.
    bool insertChar(char32_t character);

    /// Types UTF-8 text in place of the selection, or nothing at all when the text would grow too long.
    bool insertText(std::string_view typed);

    /// Deletes the character after the caret.
    void deleteChar();

    void deleteSelection();

    /// The Delete key: removes the selection, or else the character after the caret.
    void deleteForward();

    /// The Backspace key: removes the selection, or else the character before the caret.
    void backspace();

    bool hasSelection() const;
    std::string selectedText() const;

    /// Move the caret by one character and drop the selection; false at the end of the text.
    bool caretLeft();
    bool caretRight();

    /// Puts the caret at a boundary and drops the selection.
    void placeCaret(int boundary);
    /// Puts the caret after the last character and drops the selection, while an edit is open.
    void caretToEnd();

    /// Selects the letters, digits, underscores and dots around the caret.
    void selectWord();

    /// Selects the whole text, leaving the caret at its end.
    void selectAll();

    void cut();
    void copy();
    void paste();
};

/// The longest value, once escaped, that an attribute line holds.
constexpr std::size_t maxEditedValue = 28674;

/// How an in-place edit ends.
enum class EditEnd {
    Commit,         ///< Stores the edited text; in the diagram view also the Formula pane's properties.
    CommitTextOnly, ///< Stores the edited text alone.
    Cancel,         ///< Drops the edited text, and lets go of the element that is open in the Formula pane.
    DeleteItem,     ///< Deletes the edited item of a list row.
    CommitFormula,  ///< Stores what is open in the Formula pane: an element's texts or a cell program.
};

} // namespace tavrik
