#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

// Attribute values and element texts are held escaped. Escape what you store and unescape what you show or run.

/// Inside the id of a markup tag, these bytes stand for the quotes around attribute values. They are marks only
/// where they are not part of a UTF-8 sequence.
constexpr char openSingleMark = '\x91';
constexpr char closeSingleMark = '\x92';
constexpr char openDoubleMark = '\x93';
constexpr char closeDoubleMark = '\x94';

/// Whether the byte at `position` is one of the four quote marks.
bool isQuoteMark(std::string_view text, size_t position);
constexpr char straightQuote(char mark)
{
    return mark == openSingleMark || mark == closeSingleMark ? '\'' : '"';
}
/// The position of the partner of the straight quote or opening mark at `opening`; npos when it has none.
size_t findClosingQuote(std::string_view text, size_t opening);
/// Turns the quote marks into straight quotes, which leaves valid UTF-8.
std::string straightenQuotes(std::string_view text);

/// Escapes plain text: whatever a user typed or came from outside. Every "&" is escaped, so xmlUnescape gives
/// the text back.
std::string escapeText(std::string_view plain);
void appendEscapedText(std::string& out, std::string_view plain);
/// The length of what appendEscapedText appends for `plain`.
std::size_t escapedSize(std::string_view plain);

struct Reference {
    char32_t character;
    size_t length;
};

/// The numeric reference, or one of XML's five named ones, that a text starts with.
std::optional<Reference> referenceAt(std::string_view text);
/// Whether the "&" that a text starts with begins one of those.
bool beginsReference(std::string_view text);
/// The same, but any name will do, such as "&nbsp;".
bool beginsAnyReference(std::string_view text);

enum class EscapeMode {
    Plain,
    MarkupText, ///< from a foreign page, whose own named references are spared too
    Tag,        ///< the inside of a tag: its attribute values are put in quote marks
    Key,        ///< a symbol key: up to the first blank quotes become marks; the rest is copied
    ProgramRow, ///< as Plain, and a backslash followed by "n" becomes a line feed
};

/// Escapes text that may be escaped already: an "&" that begins a reference is spared.
std::string escapeXml(std::string_view text, EscapeMode mode = EscapeMode::Plain);

enum class NumericRefs {
    Decode,
    KeepPrintable, ///< only references to line ends, tabs and quote marks are decoded
};

enum class CrLf {
    Joined, ///< the references of a carriage return and a line feed give one line feed, as in program texts
    Kept,   ///< every byte comes back, as a cell needs
};

/// Decodes references into UTF-8. Quote marks stay.
std::string xmlUnescape(std::string_view escaped, NumericRefs numeric = NumericRefs::Decode, CrLf crLf = CrLf::Joined);

/// Text fit to be shown or run: references decoded and quote marks straightened.
std::string plainText(std::string_view escaped);

} // namespace tavrik
