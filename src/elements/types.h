#pragma once

#include <cstdint>

namespace tavrik {

/// One word of the node store.
using Word = std::uint32_t;

/// A node: the index of its first word; 0 is the null node.
using NodeId = std::uint32_t;

/// A text chain: the index of its first piece; 0 is the empty text.
using TextId = std::uint32_t;

/// A row of the element table that a view holds on to: the one under the caret, the mouse or a menu, or the one being
/// edited. It reads as the row's number, but only `ElementRow{row}` makes one, so that a node id is not kept as a row
/// by mistake (braces refuse an unsigned word).
struct ElementRow {
    int index = 0;

    constexpr ElementRow() = default;
    constexpr explicit ElementRow(int row) : index(row) {}
    constexpr operator int() const { return index; }
};

/// No row.
inline constexpr ElementRow noRow{};

} // namespace tavrik
