#pragma once

// Helps the user build a dotted Python name a step at a time: the attributes of the object named so far, and the
// type of each.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The expression at the end of a text, cut at its last "." into the object part and the partial name.
struct AssistExpression {
    std::string text; ///< before it was cut
    int dot = 0;      ///< index of the last ".", 0 when there is none
    std::string object() const { return text.substr(0, static_cast<size_t>(dot)); }
    std::string partial() const { return dot > 0 ? text.substr(static_cast<size_t>(dot) + 1) : text; }
};

AssistExpression assistExpression(std::string_view text);

/// The names that the list offers for an object part: every attribute below a ".", only the modules and functions at
/// the top level of a short expression. Names beginning "_" or "tr_" are left out. None when Python gave no answer.
std::optional<std::vector<std::string>> assistNames(const AssistExpression& expression);

/// The index of the entry to select for a partial name.
int assistSelection(const std::vector<std::string>& names, const AssistExpression& expression);

/// The name of the type of what an expression evaluates to; empty when it can't be evaluated.
std::string queryPyType(std::string_view expression);

} // namespace tavrik
