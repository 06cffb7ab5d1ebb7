/// Looking ahead in the text of a grammar.
#pragma once

#include <string>
#include <string_view>

namespace tavrik {

/// The text with plain characters for the typographic ones that word processors put in.
std::string plainGrammarText(std::string_view text);

/// Whether a letter, ASCII or not, stands at `position`.
bool isEbnfLetter(std::string_view text, std::size_t position);

/// Whether a name starts at `position`: a letter, ASCII or not, "_", "$" or "<".
bool startsEbnfName(std::string_view text, std::size_t position);

/// The bytes of the name character at `position`: a letter or digit, ASCII or not, "_" or "-"; 0 for any other.
std::size_t ebnfNameCharacter(std::string_view text, std::size_t position);

/// The position of the quote that closes the one at `opening`, or the end of the text. Of two quotes in a row, the
/// first belongs to the literal.
std::size_t ebnfLiteralEnd(std::string_view text, std::size_t opening);

/// When a literal, a comment or a special sequence starts at `position`, its last character; otherwise `position`.
std::size_t skipEbnfSpan(std::string_view text, std::size_t position);

/// The partner of the bracket at `opening`; npos when it has none.
std::size_t matchingEbnfBracket(std::string_view text, std::size_t opening, char closer);

/// Whether a comma stands outside all literals and comments.
bool concatenatesWithCommas(std::string_view text);

/// Whether the line that starts at `position` begins a production.
bool productionFollows(std::string_view text, std::size_t position);

} // namespace tavrik
