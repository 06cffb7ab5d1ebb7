#pragma once

#include "elements/types.h"

#include <string>
#include <vector>

namespace tavrik {

/// Fills the current panel's rows from a definition and its subtree. False, with a message, when they don't fit.
bool buildPanel(NodeId definition);

/// An element that travels as text.
struct DefinitionLine {
    int level = 0;
    std::string attributes;
};

/// Fills the current panel's rows from attribute lines. False, with a message, when they don't fit.
bool buildPanelFromLines(const std::vector<DefinitionLine>& lines);

} // namespace tavrik
