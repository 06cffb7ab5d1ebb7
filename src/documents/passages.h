#pragma once

#include "documents/buttons.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// A button, or an expanded passage: the text from `§[name]` through `¦`.
struct MarkerEntry {
    std::string name;               ///< the button's key or the passage's name
    std::optional<ButtonKind> kind; ///< none for a passage
    QTextCursor place;

    /// The kind's name, a tab and the key.
    std::string line() const;
};

inline constexpr std::string_view autoRunName = "AutoRun";
inline constexpr std::string_view processName = "Process";
inline constexpr std::string_view actuateName = "Actuate";

/// The buttons and passages of a document, in order.
std::vector<MarkerEntry> listMarkers(MarkerDoc which);

/// Puts the passage marks around the selection.
void encapsulatePassage(MarkerDoc which, std::string_view name);

/// Turns the first passage of that name, or every passage for an empty name, into a button.
void collapsePassage(MarkerDoc which, std::string_view name = {});
void collapsePassageAt(MarkerDoc which, int tagPosition);

/// Whether the document has a passage of that name, expanded or collapsed.
bool hasPassage(MarkerDoc which, std::string_view name);

/// Turns a collapsed passage back into its text and its inner buttons. Other buttons stay as they are.
void expandMarker(std::string_view key, MarkerDoc which);
void expandMarker(const DocButton& button);
void expandAllMarkers(MarkerDoc which);

} // namespace tavrik
