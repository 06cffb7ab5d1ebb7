/*
 * Turns outside text into a Python literal, or tells whether it can stand in Python code as a
 * name.
 */
#include "pylink/python_literal.h"

#include "platform/text.h"
#include "runner/scanner.h"

#include <fmt/format.h>

#include <algorithm>

namespace tavrik {
namespace {

constexpr std::string_view keywords[] = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield",
};

} // namespace

// Other control characters become hex escapes, so a tab gives \x09. The cast to unsigned char
// keeps bytes from 0x80 up, as in UTF-8, out of that branch.
std::string pythonLiteral(std::string_view text)
{
    std::string literal = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\')
            literal += {'\\', c};
        else if (c == '\n')
            literal += "\\n";
        else if (static_cast<unsigned char>(c) < ' ')
            literal += fmt::format("\\x{:02x}", static_cast<int>(c));
        else
            literal += c;
    }
    return literal + "'";
}

bool isPythonIdentifier(std::string_view text)
{
    // Keywords match by exact case: "none" can be a name, "None" can't.
    return !text.empty() && !isDigit(text[0]) && std::ranges::all_of(text, isPythonNameChar) &&
           std::ranges::find(keywords, text) == std::end(keywords);
}

} // namespace tavrik
