/// The arguments of built-in functions, in which "^name|" stands for the value of a register.
#pragma once

#include <string>
#include <string_view>

namespace tavrik {

/// The register values that a text names, or the group that it holds. Other characters are dropped.
std::string expandValueText(std::string_view text);

/// The first word of a text, or its first group without the parentheses, with register references replaced.
std::string expandParenText(std::string_view text);

/// A path as it stands, blanks and all, with register references replaced.
std::string expandPathText(std::string_view text);

/// The first number in a text; 0 when there is none.
double scanNumber(std::string_view text);

} // namespace tavrik
