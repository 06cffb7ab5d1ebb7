/*
 * Cuts a view of RTF source into tokens on demand, with one offset as the whole state. A call of
 * next() decides by the first character and hands backslashes to control(), which hands letters on
 * to controlWord(). Token texts are mostly views into the source, so the source must outlive them.
 */
#include "documents/rtf_tokens.h"

#include <charconv>
#include <limits>

namespace tavrik {

namespace {

using Type = RtfToken::Type;

bool isWordLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

RtfToken RtfTokenizer::next()
{
    // When only line ends remain the search gives npos; the minimum pins the offset to the size,
    // so further calls keep returning End.
    at_ = std::min(rtf_.find_first_not_of("\r\n", at_), rtf_.size());
    if (at_ == rtf_.size())
        return {};
    switch (rtf_[at_]) {
    case '{':
        return {Type::Open, take(1), {}};
    case '}':
        return {Type::Close, take(1), {}};
    case '\\':
        ++at_;
        return control();
    default:
        std::size_t end = at_;
        while (end < rtf_.size() && rtf_[end] != '{' && rtf_[end] != '}' && rtf_[end] != '\\' && rtf_[end] != '\r' &&
               rtf_[end] != '\n')
            ++end;
        return {Type::Text, take(end - at_), {}};
    }
}

void RtfTokenizer::skipGroup()
{
    // The depth starts at 1 because the caller has already taken the opening brace. An unclosed
    // group ends with the input.
    for (int depth = 1; depth > 0;) {
        const Type type = next().type;
        if (type == Type::End)
            return;
        depth += int(type == Type::Open) - int(type == Type::Close);
    }
}

RtfToken RtfTokenizer::control()
{
    if (at_ < rtf_.size() && isWordLetter(rtf_[at_]))
        return controlWord();
    const std::string_view symbol = take(1);
    if (symbol == "\\" || symbol == "{" || symbol == "}")
        return {Type::Text, symbol, {}};
    // A backslash before a raw line end means `\par`. Of `\r\n` only the first character is taken
    // here, and next() passes over the other.
    if (symbol == "\n" || symbol == "\r")
        return {Type::Word, "par", {}};
    if (symbol != "'")
        return {Type::Word, symbol, {}};
    // Two hex digits; a writer's broken escape is passed over, and what follows it stays text.
    const std::string_view next = rtf_.substr(at_, 2);
    unsigned char byte = 0;
    const auto [end, error] = std::from_chars(next.data(), next.data() + next.size(), byte, 16);
    // One digit, as in `\'4g`, also fails, and since nothing was taken the `4g` is read next as
    // text.
    if (error != std::errc() || end != next.data() + 2)
        return {Type::Word, "'", {}};
    return {Type::Byte, take(2), byte};
}

RtfToken RtfTokenizer::controlWord()
{
    const std::size_t start = at_;
    while (at_ < rtf_.size() && isWordLetter(rtf_[at_]))
        ++at_;
    RtfToken word{Type::Word, textSince(start), {}};

    int number = 0;
    const char* digits = rtf_.data() + at_;
    const auto [end, error] = std::from_chars(digits, rtf_.data() + rtf_.size(), number);
    // A number too large for its word stands for the largest one, not for 0.
    if (error == std::errc::result_out_of_range)
        number = *digits == '-' ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    if (end != digits)
        word.number = number;
    // Without a number `end` equals `digits`, and nothing is added.
    at_ += end - digits;
    // One blank belongs to the control word as its delimiter; a second one is already text.
    if (at_ < rtf_.size() && rtf_[at_] == ' ')
        ++at_;

    // The binary bytes start after that blank, and take() stops at the end of the input if the
    // count exceeds it.
    if (word.text == "bin")
        return {Type::Binary, take(std::max(number, 0)), {}};
    return word;
}

std::string_view RtfTokenizer::take(std::size_t count)
{
    const std::string_view taken = rtf_.substr(at_, count);
    at_ += taken.size();
    return taken;
}

} // namespace tavrik
