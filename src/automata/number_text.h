/// How the calculator writes and reads numbers. Neither depends on the locale.
#pragma once

#include <string>
#include <string_view>

namespace tavrik {

/// Significant digits of a written number.
constexpr int calcDigits = 20;

/// The general format with 20 significant digits: fixed-point while the decimal exponent lies from -1 to 19, else
/// an exponent of at least three digits. Trailing zeros of the fraction go, the point stays: "3.", "0.5",
/// "6.25e-002", "1.e+020".
std::string fmtNumber(double value);

/// A text as a message names it: whole up to 60 characters, else its start followed by "...".
std::string namedText(std::string_view text);

/// Whether a text holds a character that the engine passes over between two others: a blank, a tab, a line end or
/// any other control character.
bool hasBlank(std::string_view text);

/// What keeps a number as it was typed from being one, as a message that names it: blanks between its digits, a
/// second point, a letter, a value beyond what a double holds. Empty for a number: digits with one point at most,
/// a sign and an exponent if any.
std::string numberTextFault(std::string_view text);

/// A complex number as the calculator passes it: "1.5|-2.i".
std::string complexText(double re, double im);

struct ComplexValue {
    double re = 0;
    double im = 0;
};

/// The leading number of a text, and the leading number after its first "|" (0 without one).
ComplexValue complexParts(std::string_view text);

} // namespace tavrik
