#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// One top-level definition of a name, and the names defined by the statements that use it.
struct PyDefinition {
    std::string name;
    std::vector<std::string> users;
};

struct PyScan {
    /// The top-level definitions, in the order of the text.
    std::vector<PyDefinition> definitions;
    /// The line of a bracket that the text never closes, after which each line was read on its own; 0 for none.
    int unclosedLine = 0;
};

PyScan scanPython(std::string_view text);

/// The top-level definitions of a Python source text, in its order.
std::vector<PyDefinition> pyDefinitions(std::string_view text);

/// Builds the "Depend" document from Python source and makes it current: under each top-level name stand the names
/// whose statements use it. Nothing is built when the text defines no name.
PyScan scanPyDepend(std::string_view text);

} // namespace tavrik
