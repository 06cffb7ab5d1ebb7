#pragma once

// Outside text enters generated Python only through these.

#include <string>
#include <string_view>

namespace tavrik {

/// The text as a Python string literal in single quotes, on one line: it's -> 'it\'s'.
std::string pythonLiteral(std::string_view text);

/// Whether the text can name a Python variable: letters, digits and '_', no digit first, and no keyword.
bool isPythonIdentifier(std::string_view text);

} // namespace tavrik
