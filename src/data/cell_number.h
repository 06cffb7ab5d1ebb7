/// Numbers in cells: how they are measured, shortened for display and read.
#pragma once

#include <optional>
#include <string_view>

namespace tavrik {

/// Significant digits after which a decimal number is cut when shown. Follows the settings; see `reloadColumnDigits`.
inline int columnDigits = 8;
void reloadColumnDigits();

struct NumberFormat {
    std::string_view shown{}; ///< The text, cut to `columnDigits` when it is a decimal number.
    int length = 0;           ///< Characters of `shown`.
    int pointPosition = 0;    ///< Characters up to and including the point; 0 without one.
    bool numeric = false;     ///< It starts with a digit, "-" or ".".
    int dateMarks = 0;        ///< 1 for each "-", 2 for each ":"; -1 after a backquote.

    bool alignsOnPoint() const { return numeric && dateMarks <= 1; }
};

NumberFormat numberFormatInfo(std::string_view text);

/// Reads a whole cell as a decimal or "0x" number; blanks may follow it.
std::optional<double> parseCellNumber(std::string_view text);

} // namespace tavrik
