#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// A line of the operation language: `word(first, second)`, or `word:rest` with the rest as its only argument.
struct OperationLine {
    explicit OperationLine(std::string_view line);

    /// An argument that the line does not supply is empty.
    std::string_view argument(std::size_t index) const;
    /// Numbers are hexadecimal, without prefix or sign.
    int number(std::size_t index) const;

    std::string word;
    std::vector<std::string> arguments;
};

/// Part `index` of a value such as `'path;folder;kind`, whose one leading quote is dropped.
std::string valuePart(std::string_view value, std::size_t index);

/// Takes the next word, which ends at a blank, a control character or a comma, off a text, with that one separator.
std::string_view takeWord(std::string_view& text);

} // namespace tavrik
