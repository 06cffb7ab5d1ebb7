#pragma once

#include <cstdint>

namespace tavrik {

/// One word of the node store.
using Word = std::uint32_t;

/// A node: the index of its first word; 0 is the null node.
using NodeId = std::uint32_t;

/// A text chain: the index of its first piece; 0 is the empty text.
using TextId = std::uint32_t;

} // namespace tavrik
