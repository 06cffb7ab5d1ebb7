/*
 * Converts between plain text and the escaped form in which values and markup are held, and
 * handles the four one-byte quote marks. Escaping takes two routes: escapeText escapes each
 * special character, while escapeXml takes text that may be escaped already and spares an "&" that
 * begins a reference. Decoding runs through xmlUnescape, which asks referenceAt about each "&";
 * plainText then straightens the marks as well. The marks share their byte values with UTF-8
 * continuation bytes, so isQuoteMark tells the two apart by the bytes before them.
 */
#include "elements/xml_text.h"

#include "elements/char_class.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tavrik {

namespace {

constexpr auto npos = std::string_view::npos;

struct NamedReference {
    std::string_view text;
    char character;
};

constexpr NamedReference namedReferences[] = {
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};

/// A reference of the program's own, "&:name;", is held between these bytes while it is unescaped.
constexpr char referenceStart = '\x1f';
constexpr char referenceEnd = '\x1e';

// Larger values are held at this one, the first past the last code point, 0x10FFFF.
constexpr char32_t beyondUnicode = 0x110000;

bool isMarkValue(char32_t value)
{
    return value >= static_cast<unsigned char>(openSingleMark) && value <= static_cast<unsigned char>(closeDoubleMark);
}

bool isWhiteSpace(char c)
{
    return hasClass(c, CharClass::Blank);
}

// Expects a text that starts with "&#". The semicolon may be missing only where the text ends, so
// "&#65" is read but "&#65 " is not. For "&#x41;" the digits are "41", the value is 65 and the
// length is 6.
std::optional<Reference> numericReference(std::string_view text)
{
    std::string_view rest = text.substr(2);
    const bool hexadecimal = !rest.empty() && hasClass(rest.front(), CharClass::HexPrefix);
    rest.remove_prefix(hexadecimal ? 1 : 0);
    const std::string_view digits = leadingRun(rest, hexadecimal ? CharClass::HexDigit : CharClass::Digit);
    rest.remove_prefix(digits.size());
    if (digits.empty() || !(rest.empty() || rest.front() == ';'))
        return std::nullopt;
    // Clamping at each digit keeps a long run of digits from wrapping round to a valid character:
    // the largest product, 0x110000 * 16 + 15, still fits in 32 bits.
    char32_t value = 0;
    for (const char digit : digits)
        value = std::min<char32_t>(value * (hexadecimal ? 16 : 10) + digitValue(digit), beyondUnicode);
    return Reference{value, text.size() - rest.size() + (rest.empty() ? 0 : 1)};
}

// A tab, byte 9, gives the digits 9 / 16 = 0 and 9 % 16 = 9, so "&#x09;". The tables in
// escapedSize and appendEscapedText repeat these cases and must change with them.
void appendEscaped(std::string& out, char c)
{
    constexpr std::string_view hexDigits = "0123456789abcdef";
    if (c == '&')
        out += "&amp;";
    else if (c == '<')
        out += "&lt;";
    else if (c == '>')
        out += "&gt;";
    else if (c == '"')
        out += "&quot;";
    else if (static_cast<unsigned char>(c) < ' ')
        out.append("&#x").append({hexDigits[c / 16], hexDigits[c % 16], ';'});
    else
        out += c;
}

// Only the "&" of a spared reference needs care; its name and semicolon then pass through as
// ordinary characters.
void appendSparing(std::string& out, std::string_view text, EscapeMode mode)
{
    const bool foreign = mode == EscapeMode::MarkupText;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&' && (foreign ? beginsAnyReference(text.substr(i)) : beginsReference(text.substr(i)))) {
            out += c;
        } else if (c == referenceStart) {
            // Without an end byte the name runs to the end of the text, and setting i there ends
            // the loop.
            const size_t end = std::min(text.find(referenceEnd, i), text.size());
            out.append("&:").append(escapeText(text.substr(i + 1, end - i - 1))).append(";");
            i = end;
        } else if (mode == EscapeMode::ProgramRow && text.substr(i).starts_with("\\n")) {
            out += '\n';
            ++i;
        } else {
            appendEscaped(out, c);
        }
    }
}

/// Takes the characters before the first of `stops` off a text.
std::string_view takeUntil(std::string_view& text, std::string_view stops)
{
    // One stop is searched for at once, where a set of them is looked up for every character.
    const std::string_view taken =
        text.substr(0, stops.size() == 1 ? text.find(stops.front()) : text.find_first_of(stops));
    text.remove_prefix(taken.size());
    return taken;
}

std::string_view takeBlanks(std::string_view& text)
{
    const std::string_view blanks = leadingRun(text, CharClass::Blank);
    text.remove_prefix(blanks.size());
    return blanks;
}

void appendMarkedValue(std::string& out, std::string_view value, bool single)
{
    out += single ? openSingleMark : openDoubleMark;
    appendSparing(out, value, EscapeMode::MarkupText);
    out += single ? closeSingleMark : closeDoubleMark;
}

/// Takes an attribute value, in any quotes or in none, off the rest of a tag.
void takeTagValue(std::string& out, std::string_view& rest)
{
    // With nothing after the "=", the blank leads to the unquoted branch, which writes an empty
    // value in double marks.
    const char opening = rest.empty() ? ' ' : rest.front();
    const bool single = opening == '\'' || opening == openSingleMark;
    if (!single && opening != '"' && opening != openDoubleMark)
        return appendMarkedValue(out, takeUntil(rest, whiteSpace), false);
    // A value that is never closed runs to the end of the tag. In "ab" with its quotes, closing is
    // 3, so the two characters from 1 on are the value and four are taken off.
    const size_t closing = std::min(findClosingQuote(rest, 0), rest.size());
    appendMarkedValue(out, rest.substr(1, closing - 1), single);
    rest.remove_prefix(std::min(closing + 1, rest.size()));
}

// The first word is the tag's name; each round then takes the blanks, a name and perhaps a value.
// An attribute without a value that more text follows gets its own name as value, while the slash
// that ends "br /" stays bare.
std::string escapeTag(std::string_view rest)
{
    std::string out;
    appendSparing(out, takeUntil(rest, whiteSpace), EscapeMode::MarkupText);
    while (!rest.empty()) {
        out += escapeText(takeBlanks(rest));
        const std::string_view name = takeUntil(rest, "= \t\r\n\v");
        appendSparing(out, name, EscapeMode::MarkupText);
        const std::string_view following = trimLeft(rest);
        if (following.starts_with('=')) {
            rest = trimLeft(following.substr(1));
            out += '=';
            takeTagValue(out, rest);
        } else if (!following.empty()) {
            out += '=';
            appendMarkedValue(out, name, false);
        }
    }
    return out;
}

// Quotes of each kind open and close in turn. Each mark replaces one byte, so the word keeps its
// length until it is escaped, and its size still tells where the uncopied rest begins.
std::string escapeKey(std::string_view text)
{
    std::string word(text.begin(), std::find_if(text.begin(), text.end(), isWhiteSpace));
    bool inDouble = false;
    bool inSingle = false;
    for (char& c : word) {
        if (c == '"')
            c = (inDouble = !inDouble) ? openDoubleMark : closeDoubleMark;
        else if (c == '\'')
            c = (inSingle = !inSingle) ? openSingleMark : closeSingleMark;
    }
    return escapeXml(word).append(text.substr(word.size()));
}

} // namespace

bool isQuoteMark(std::string_view text, size_t position)
{
    constexpr size_t longestTail = 3;
    if (position >= text.size() || !isMarkValue(static_cast<unsigned char>(text[position])))
        return false;
    // A lead byte up to three places back may claim this one. In the dash E2 80 93, the sequence
    // that starts two bytes back is three long, so its 0x93 is no mark.
    for (size_t back = 1; back <= std::min(position, longestTail); ++back)
        if (utf8SequenceLength(text, position - back) > back)
            return false;
    return true;
}

// The character at the opening must be a quote or an opening mark. Straight quotes are ASCII and
// cannot lie inside a UTF-8 sequence, so only the marks need the further check.
size_t findClosingQuote(std::string_view text, size_t opening)
{
    const char quote = text[opening];
    if (quote == '"' || quote == '\'')
        return text.find(quote, opening + 1);
    const char mark = quote == openSingleMark ? closeSingleMark : closeDoubleMark;
    size_t position = text.find(mark, opening + 1);
    while (position != npos && !isQuoteMark(text, position))
        position = text.find(mark, position + 1);
    return position;
}

std::string straightenQuotes(std::string_view text)
{
    std::string out(text);
    // The marks are bytes above ASCII, which most texts do not hold.
    if (std::ranges::none_of(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return out;
    // Judges by the untouched text while changing the copy; both have the same length, so the
    // positions agree.
    for (size_t i = 0; i < text.size(); ++i)
        if (isQuoteMark(text, i))
            out[i] = straightQuote(text[i]);
    return out;
}

std::optional<Reference> referenceAt(std::string_view text)
{
    for (const NamedReference& named : namedReferences)
        if (text.starts_with(named.text))
            return Reference{static_cast<char32_t>(named.character), named.text.size()};
    return text.starts_with("&#") ? numericReference(text) : std::nullopt;
}

// "&#" is enough even when no valid number follows, so such a text is spared although referenceAt
// finds nothing in it.
bool beginsReference(std::string_view text)
{
    return text.starts_with("&#") || referenceAt(text);
}

bool beginsAnyReference(std::string_view text)
{
    // The text must not be empty, as substr(1) would throw. For "&nbsp;" the name is 4 long and
    // the semicolon is looked for at 5.
    const size_t nameLength = leadingRun(text.substr(1), CharClass::Name).size();
    return text.starts_with("&#") || (nameLength > 0 && text.substr(1 + nameLength).starts_with(';'));
}

std::size_t escapedSize(std::string_view plain)
{
    // Holds what escaping adds to each byte: "<" grows from 1 to 4, so it adds 3, and "a<b" gives
    // 3 + 3 = 6.
    static constexpr auto added = [] {
        std::array<std::uint8_t, 256> bytes{};
        for (std::size_t byte = 0; byte < ' '; ++byte)
            bytes[byte] = std::string_view("&#x00;").size() - 1;
        bytes['&'] = std::string_view("&amp;").size() - 1;
        bytes['<'] = bytes['>'] = std::string_view("&lt;").size() - 1;
        bytes['"'] = std::string_view("&quot;").size() - 1;
        return bytes;
    }();
    std::size_t size = plain.size();
    for (const char c : plain)
        size += added[static_cast<unsigned char>(c)];
    return size;
}

void appendEscapedText(std::string& out, std::string_view plain)
{
    static constexpr auto isPlain = [] {
        std::array<bool, 256> plainBytes{};
        for (std::size_t byte = ' '; byte < plainBytes.size(); ++byte)
            plainBytes[byte] = byte != '&' && byte != '<' && byte != '>' && byte != '"';
        return plainBytes;
    }();
    while (!plain.empty()) {
        std::size_t run = 0;
        while (run < plain.size() && isPlain[static_cast<unsigned char>(plain[run])])
            ++run;
        out.append(plain.substr(0, run)); // most text goes in runs
        if (run == plain.size())
            return;
        if (plain[run] == '"')
            out.append("&quot;"); // the most common by far, in quoted fields
        else
            appendEscaped(out, plain[run]);
        plain.remove_prefix(run + 1);
    }
}

std::string escapeText(std::string_view plain)
{
    std::string out;
    out.reserve(plain.size());
    appendEscapedText(out, plain);
    return out;
}

// Escaping twice does no harm in the plain mode: "a & b" becomes "a &amp; b" and then stays so.
std::string escapeXml(std::string_view text, EscapeMode mode)
{
    if (mode == EscapeMode::Tag)
        return escapeTag(text);
    if (mode == EscapeMode::Key)
        return escapeKey(text);
    std::string out;
    out.reserve(text.size());
    appendSparing(out, text, mode);
    return out;
}

// Decoded characters go to the output and are not scanned again, so "&amp;lt;" gives "&lt;" and
// not "<".
std::string xmlUnescape(std::string_view escaped, NumericRefs numeric, CrLf crLf)
{
    std::string out;
    out.reserve(escaped.size());
    while (out += takeUntil(escaped, "&"), !escaped.empty()) {
        // Drops only the carriage return's reference; the line feed's is decoded next.
        if (crLf == CrLf::Joined && escaped.starts_with("&#x0d;&#x0a;"))
            escaped.remove_prefix(escaped.find(';') + 1);
        const std::optional<Reference> reference = referenceAt(escaped);
        const bool kept = !reference || (numeric == NumericRefs::KeepPrintable && escaped.starts_with("&#") &&
                                         reference->character > '\r' && !isMarkValue(reference->character));
        // After a kept "&" only that character is passed, and the rest of the reference is copied
        // as text. A mark value is written as its single byte, since its UTF-8 form would no
        // longer be a mark. A reference to zero is dropped.
        if (kept)
            out += '&';
        else if (isMarkValue(reference->character))
            out += static_cast<char>(reference->character);
        else if (reference->character != 0)
            appendUtf8(out, reference->character);
        escaped.remove_prefix(kept ? 1 : reference->length);
    }
    return out;
}

// Decoding comes first, so that marks written as numeric references are straightened too.
std::string plainText(std::string_view escaped)
{
    return straightenQuotes(xmlUnescape(escaped));
}

} // namespace tavrik
