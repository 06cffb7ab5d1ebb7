/// Looking ahead in the text of a grammar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavrik {

/// The text with plain characters for the typographic ones that word processors put in, outside literals, names in
/// angle brackets and comments, whose text stays as it is.
std::string plainGrammarText(std::string_view text);

/// Whether a letter, ASCII or not, stands at `position`.
bool isEbnfLetter(std::string_view text, std::size_t position);

/// Whether a name starts at `position`: a letter, ASCII or not, "_", "$" or "<".
bool startsEbnfName(std::string_view text, std::size_t position);

/// The bytes of the name character at `position`: a letter or digit, ASCII or not, "_" or "-"; 0 for any other.
std::size_t ebnfNameCharacter(std::string_view text, std::size_t position);

/// The start of a text, enough for a message to name it by.
std::string ebnfSample(std::string_view text);

/// Whether a name reads back as it stands, without angle brackets.
bool isPlainEbnfName(std::string_view name);

/// Whether the "<-" with which the writer marks a way back stands at `position`; no name in angle brackets starts
/// there.
bool isEbnfJumpMark(std::string_view text, std::size_t position);

/// The bytes of the quote mark that opens a literal at `position`, straight or typographic; 0 for none.
std::size_t ebnfQuoteLength(std::string_view text, std::size_t position);

/// A literal, a name in angle brackets or a comment: its text lies between its opening and closing marks.
struct EbnfSpan {
    std::size_t textStart = 0;
    std::size_t textEnd = 0;
    std::size_t end = 0; ///< after the closing mark
    bool isClosed = true;
};

/// The literal whose quote mark is at `opening`. A straight quote is closed by the same quote, a typographic one by
/// either typographic quote of its kind; of two straight quotes in a row, the first belongs to the literal. A literal
/// that no quote closes on its line ends with the line.
EbnfSpan ebnfLiteralAt(std::string_view text, std::size_t opening);

/// After the "]" of the character class that the "[" at `opening` opens, as W3C's notation writes one ("[a-z]",
/// "[^<&]", "[#x20-#xD7FF]"): a set that "^" opens, or ranges without blanks or quotes; npos for any other "[".
std::size_t ebnfCharacterClassEnd(std::string_view text, std::size_t opening);

/// The name in angle brackets whose "<" is at `opening`. A backslash takes the character after it into the name; a
/// name that no ">" closes on its line ends with the line.
EbnfSpan ebnfAngleNameAt(std::string_view text, std::size_t opening);

/// Walks over the literals, names and comments of a text. It remembers from where on the text holds no closing mark
/// of a kind of comment, so that a walk over many comments that nothing closes takes no longer than one over the text.
class EbnfSpans {
public:
    explicit EbnfSpans(std::string_view text) : text_(text) {}

    /// When a literal, a name in angle brackets, a comment or a special sequence starts at `position`, its last
    /// character; otherwise `position`.
    std::size_t skip(std::size_t position);

    /// The comment whose opening mark of `openerLength` bytes is at `opening`, up to `closer` ("*)", "*/" or "?"),
    /// over several lines if it must; one that nothing closes ends with its line.
    EbnfSpan comment(std::size_t opening, std::size_t openerLength, std::string_view closer);

private:
    /// The "*)" that closes the "(*" at `opening`; npos for none.
    std::size_t nestedCommentEnd(std::size_t opening);

    std::string_view text_;
    std::unordered_map<std::size_t, std::size_t> nestedEnds_; ///< "(*" to its "*)", or npos, as walks found them
    std::size_t unclosedFrom_[3] = {std::string_view::npos, std::string_view::npos, std::string_view::npos};
};

/// The same as `EbnfSpans(text).skip(position)`.
std::size_t skipEbnfSpan(std::string_view text, std::size_t position);

/// The "(", "[" and "{" that have a partner, each with its partner, in the order of the text.
class EbnfPartners {
public:
    /// The partner of the bracket at `opening`; npos for none.
    std::size_t of(std::size_t opening) const;

private:
    friend EbnfPartners pairEbnfBrackets(std::string_view text);
    /// Four bytes a position hold any text that a grammar can be read from.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs_;
};

/// The partner of each "(", "[" and "{" that has one, found in one pass: literals, names and comments count for
/// nothing.
EbnfPartners pairEbnfBrackets(std::string_view text);

/// Whether a comma stands outside all literals, names in angle brackets and comments.
bool concatenatesWithCommas(std::string_view text);

/// Whether the line that starts at `position` begins a production.
bool productionFollows(std::string_view text, std::size_t position, EbnfSpans& spans);

} // namespace tavrik
