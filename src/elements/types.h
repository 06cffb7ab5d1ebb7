#pragma once

#include <cstdint>
#include <functional>

namespace tavrik {

/// One word of the node store.
using Word = std::uint32_t;

/// A node of the store, named by the index of its first word. Only `NodeId::fromWord` makes one from a number, where
/// a node crosses from its stored form (the links in the store's words, a number in a register, a symbol or a slot
/// list), and `word()` gives that form back; so a row, a slot or a count can't be passed for a node, nor a node for
/// them. `noNode` is none: it reads as false, and a store's word of 0 is no node.
class NodeId {
public:
    constexpr NodeId() = default;
    static constexpr NodeId fromWord(Word index) { return NodeId(index); }

    /// The index of the node's first word, as the store's links, the files and Python hold it.
    constexpr Word word() const { return index_; }
    constexpr explicit operator bool() const { return index_ != 0; }
    constexpr auto operator<=>(const NodeId&) const = default;

private:
    constexpr explicit NodeId(Word index) : index_(index) {}

    Word index_ = 0;
};

/// No node: the null node, whose index is 0.
inline constexpr NodeId noNode{};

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

template <>
struct std::hash<tavrik::NodeId> {
    std::size_t operator()(tavrik::NodeId node) const noexcept { return std::hash<tavrik::Word>{}(node.word()); }
};
