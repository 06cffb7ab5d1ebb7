#pragma once

#include "shell/operations.h"

namespace tavrik {

/// Opens the panel "@venue/group/panel", if the text begins so, and then finds the current panel's elements by the
/// comma-separated names that follow. Returns the first name it did not find, in words, or nothing; a panel that
/// does not open has said so itself.
std::string selectByName(std::string_view text, SelectMode mode);

/// Makes a row the element that Python's ask words answer about.
void askAbout(int row);

/// The name of the tab for a panel definition, escaped; nothing when the node has no attribute line.
std::optional<std::string> definitionLabel(NodeId node);

} // namespace tavrik
