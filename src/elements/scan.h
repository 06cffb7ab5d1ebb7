#pragma once

#include "elements/types.h"

#include <string>
#include <string_view>

namespace tavrik {

/// Reads a run of hexadecimal digits, and moves `text` past it and past the character that ends it.
Word scanHex(std::string_view& text);

/// The first decimal or "0x" number in a text, negated when a "-" comes anywhere before it; 0 when there is none.
int scanInt(std::string_view text);

/// An item word holds a sheet row above its item number or column.
constexpr int itemBits = 12;
constexpr int itemMask = (1 << itemBits) - 1;

/// The item word of a cell reference such as "b3" or "AA10"; 0 when the text is none or its row does not fit.
int cellRef(std::string_view text);

enum class StampKind {
    Time,    ///< the second since 1970 and a sequence number within it: "%x.%x"
    Ticks,   ///< the low 32 bits of the steady clock: "%x"
    Counter, ///< a decimal number that rises by one
    Last,    ///< the previous stamp again
};

std::string newStamp(StampKind kind);

} // namespace tavrik
