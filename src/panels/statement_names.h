#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

// The texts are plain, so the offsets recorded in an element count within its title (elemTitle).

/// At an unescaped quote, the position of its closing quote or the end of the text; otherwise `pos`.
std::size_t skipQuoted(std::string_view text, std::size_t pos);

/// Where the called name of a statement begins, after its leading arguments; the size of the text when it has none.
std::size_t findExprName(std::string_view text);

/// The text from its called name on. Records the name's offset in the element.
std::string_view scanExprName(std::string_view text, int row);

/// The name at the start of a text: letters, digits, "_" and "-", with every character beyond ASCII taken as a letter.
std::string_view leadingName(std::string_view text);

struct Statement {
    std::string name;
    std::string rest; ///< What follows the blanks after the name.
};

/// Splits a statement after its called name and records both offsets in the element. Nothing when it has no name.
std::optional<Statement> splitStatement(std::string_view text, int row);

} // namespace tavrik
