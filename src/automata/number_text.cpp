/*
 * Converts between doubles and the text form of the calculator's numbers, and explains why a text
 * is not a number. fmtNumber handles the sign, zero and the non-finite values itself, then splits
 * the magnitude into digits and an exponent, and the exponent decides between fixed and exponent
 * notation. Finite results always contain a point, so 3 reads "3.". Complex values are two such
 * texts joined by a bar, and the same layout is taken apart again here. The functions share no
 * state.
 */
#include "automata/number_text.h"

#include "platform/text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace tavrik {
namespace {

// Fixed notation covers values from 0.1 up to the point where the whole part would need more than
// calcDigits digits.
constexpr int lastFixedExponent = calcDigits - 1;
constexpr int firstFixedExponent = -1;
constexpr int exponentDigits = 3;

// The value is the first digit, a point, the other digits, times ten to the exponent: 1500 is "15"
// with exponent 3.
struct Digits {
    std::string digits; ///< without trailing zeros; at least one
    int exponent = 0;   ///< of the first digit
};

/// The value rounded to 20 significant digits, exactly as its binary value reads in decimal.
Digits decimalDigits(double magnitude)
{
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                            std::chars_format::scientific, calcDigits - 1);
    const std::string_view text(buffer.data(), error == std::errc() ? end - buffer.data() : 0);
    const std::size_t e = text.find('e');
    Digits result;
    result.digits = text.substr(0, 1);
    if (e > 2)
        result.digits += text.substr(2, e - 2);
    result.exponent = leadingInt(text.substr(e + 1));
    while (result.digits.size() > 1 && result.digits.back() == '0')
        result.digits.pop_back();
    return result;
}

// With digits "12345", exponent 3 gives four whole digits, "1234.5". With digits "1", exponent 2
// is padded to "100.", and 0.5, exponent -1, becomes "0.5".
std::string fixedText(const Digits& d)
{
    if (d.exponent < 0)
        return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    const auto whole = static_cast<std::size_t>(d.exponent + 1);
    if (d.digits.size() <= whole)
        return d.digits + std::string(whole - d.digits.size(), '0') + ".";
    return d.digits.substr(0, whole) + "." + d.digits.substr(whole);
}

// The exponent is padded to at least three digits and always signed: 0.03125 reads "3.125e-002".
std::string exponentText(const Digits& d)
{
    std::string exponent = std::to_string(std::abs(d.exponent));
    if (exponent.size() < exponentDigits)
        exponent.insert(0, exponentDigits - exponent.size(), '0');
    return d.digits.substr(0, 1) + "." + d.digits.substr(1) + (d.exponent < 0 ? "e-" : "e+") + exponent;
}

} // namespace

std::string fmtNumber(double value)
{
    if (std::isnan(value))
        return "nan";
    // Negative zero gets no sign, so it prints as "0." like the positive one.
    const std::string sign = std::signbit(value) && value != 0 ? "-" : "";
    if (std::isinf(value))
        return sign + "inf";
    if (value == 0)
        return "0.";
    const Digits d = decimalDigits(std::fabs(value));
    const bool fixed = d.exponent >= firstFixedExponent && d.exponent <= lastFixedExponent;
    return sign + (fixed ? fixedText(d) : exponentText(d));
}

std::string namedText(std::string_view text)
{
    constexpr std::size_t longest = 60;
    return text.size() <= longest ? std::string(text) : std::string(text.substr(0, longest)) + "...";
}

// The cast keeps bytes above 127 from counting as blanks where char is signed. Control characters
// count, the null character does not.
bool hasBlank(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c != 0 && static_cast<unsigned char>(c) <= ' '; });
}

// The result is empty when the text is a number, otherwise a message ready to print. The whole
// text must match: sign, digits with an optional point, optional exponent.
std::string numberTextFault(std::string_view text)
{
    const std::string named = namedText(text);
    const auto digitsFrom = [text](std::size_t at) {
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at;
        return at;
    };
    std::size_t at = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    const std::size_t whole = digitsFrom(at);
    std::size_t end = whole;
    if (end < text.size() && text[end] == '.')
        end = digitsFrom(end + 1);
    // A point alone is not enough: "5." and ".5" pass, "." and "+" fail.
    bool wellFormed = end > at + (end > whole ? 1 : 0);
    if (wellFormed && end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        at = end + 1 < text.size() && (text[end + 1] == '+' || text[end + 1] == '-') ? end + 2 : end + 1;
        end = digitsFrom(at);
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" fail.
        wellFormed = end > at;
    }
    if (wellFormed && end == text.size())
        return parseDouble(text) ? "" : fmt::format("!'{}' is beyond the range of numbers.\n", named);
    if (hasBlank(text))
        return fmt::format("!'{}' is not a number: a number is written without blanks.\n", named);
    if (std::count(text.begin(), text.end(), '.') > 1)
        return fmt::format("!'{}' is not a number: a number has one point at most.\n", named);
    return fmt::format("!'{}' is not a number.\n", named);
}

std::string complexText(double re, double im)
{
    return fmtNumber(re) + "|" + fmtNumber(im) + "i";
}

// A text without a bar is a real number, and its imaginary part stays 0.
ComplexValue complexParts(std::string_view text)
{
    ComplexValue value{leadingDouble(text), 0};
    if (const std::size_t bar = text.find('|'); bar != std::string_view::npos)
        value.im = leadingDouble(text.substr(bar + 1));
    return value;
}

} // namespace tavrik
