#pragma once

#include "documents/document.h"
#include "documents/marker.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tavrik {

/// One button of a document. A button is a single character, so there is no table of them to keep up to date, and
/// this handle follows it through edits.
struct DocButton {
    QTextCursor place; ///< selects the button's character
    const ButtonMarker* marker = nullptr;

    Document& document() const { return *static_cast<Document*>(place.document()); }
    int markPos() const { return place.selectionStart(); }
    /// False once the button has been deleted or replaced.
    bool exists() const;
};

/// The button under the last click.
inline std::optional<DocButton> curButton;

std::optional<DocButton> buttonAt(const Document& document, int position);
std::vector<DocButton> docButtons(const Document& document);

/// Replaces the selection by a button; an empty key takes a fresh stamp. Like the other two writers, it does nothing
/// while the Trace is the active view.
void insertMarker(Document& document, std::string_view payload, std::string_view caption, std::string_view key,
                  ButtonKind kind);

/// Inserts a button as it is, with the picture of its kind, whichever view is active.
void restoreMarker(QTextCursor& cursor, ButtonMarker marker);

/// Replaces `range` by a collapsed passage.
void insertPassage(QTextCursor range, std::string_view passage, std::string_view name);

/// Gives a button a new payload, caption and key; it keeps its picture, and the handle stays valid.
void rewriteMarker(DocButton& button, std::string_view payload, std::string_view caption);

/// Writes the element being edited back into `curButton`.
void execSetButton();

} // namespace tavrik
