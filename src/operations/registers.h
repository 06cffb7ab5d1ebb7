#pragma once

// An element program names its inputs by placeholders such as "$x". Each stands for one of 64 registers, which the
// lines of the program's prologue define: "$x @Sales, price".

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// Registers 0 to 9 hold lists. Those without a name here hold columns, as X, Y, Z and T do.
namespace reg {
constexpr int none = -1; ///< "$s"
constexpr int firstColumns = 10;
constexpr int path = 56;
constexpr int keywords = 57;
constexpr int result = 58;
constexpr int x = 60;
constexpr int y = 61;
constexpr int z = 62;
constexpr int t = 63;
constexpr int count = 64;
} // namespace reg

using Registers = std::array<std::string, reg::count>;

/// Takes the letter or the number that follows a "$" off the text.
int takeDesignator(std::string_view& text);

/// Stores a prologue's definitions and returns the rest of it, which is Python.
std::string defineRegisters(std::string_view prologue, Registers& registers);

enum class ItemSeparators { Commas, CommasAndBlanks };

/// The items of a register. Separators inside quotes and square brackets do not count.
std::vector<std::string_view> splitItems(std::string_view text, ItemSeparators separators);

/// A column's name as an item: whatever a prologue would give a meaning is written as "%" and two hex digits.
std::string columnItem(std::string_view name);

/// The name in a column item. Of a typed item, only the characters of names and numbers count.
std::string columnNameOf(std::string_view item);

} // namespace tavrik
