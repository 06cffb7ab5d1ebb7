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

/// The top-level definitions of a Python source text, in its order.
std::vector<PyDefinition> pyDefinitions(std::string_view text);

/// Builds the "Depend" document from Python source and makes it current: under each top-level name stand the names
/// whose statements use it. False, with nothing built, when the text defines no name.
bool scanPyDepend(std::string_view text);

} // namespace tavrik
