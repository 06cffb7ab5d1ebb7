/*
 * Splits text of the operation language: a line into its word and arguments, a value at its
 * semicolons, and a list word by word.
 */
#include "operations/operation_line.h"

#include "elements/scan.h"
#include "platform/text.h"

#include <algorithm>

namespace tavrik {

namespace {

// Commas split only outside brackets, and the first unmatched closing bracket ends the list: "a,
// g(1,2))" gives "a" and "g(1,2)". An empty list still gives one empty argument.
std::vector<std::string> splitArguments(std::string_view list)
{
    std::vector<std::string> arguments(1);
    for (int depth = 0; !list.empty();) {
        const char c = list.front();
        list.remove_prefix(1);
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && --depth < 0)
            break;
        if (c == ',' && depth == 0) {
            arguments.emplace_back();
            list = trimLeft(list);
        } else {
            arguments.back() += c;
        }
    }
    return arguments;
}

} // namespace

OperationLine::OperationLine(std::string_view line) : word(line.substr(0, line.find_first_of("(:")))
{
    const std::string_view rest = line.substr(word.size());
    if (rest.starts_with(':'))
        arguments.emplace_back(rest.substr(1));
    else if (!rest.empty())
        arguments = splitArguments(rest.substr(1));
}

std::string_view OperationLine::argument(std::size_t index) const
{
    // The view points into this object's own strings, so it must not outlive them.
    return index < arguments.size() ? std::string_view(arguments[index]) : std::string_view();
}

int OperationLine::number(std::size_t index) const
{
    std::string_view digits = argument(index);
    return static_cast<int>(scanHex(digits));
}

std::string valuePart(std::string_view value, std::size_t index)
{
    const auto parts = split(value.substr(value.starts_with('\'') ? 1 : 0), ';');
    return index < parts.size() ? std::string(parts[index]) : std::string();
}

std::string_view takeWord(std::string_view& text)
{
    const auto end = std::ranges::find_if(text, [](unsigned char c) { return c <= ' ' || c == ','; });
    const std::string_view word(text.begin(), end);
    // The last word has no separator behind it, hence the limit. A text that starts with a
    // separator gives an empty word.
    text.remove_prefix(std::min(text.size(), word.size() + 1));
    return word;
}

} // namespace tavrik
