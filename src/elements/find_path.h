#pragma once

#include "elements/types.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tavrik {

/// What a search puts into a slot row.
enum class SlotContent { Nodes, Lines };

/// The nodes that a path selects, in document order; none when it names no loaded document. A path without a
/// leading "/" starts at `from`.
///     /doc/a/b      the nodes titled b under the top-level nodes titled a
///     /doc/a/*      all children of a
///     /doc//b       b at any depth
///     /doc/a/b[2]   only the second of them
///     /doc/a/b[x]   those whose id contains x
std::optional<std::vector<NodeId>> selectPath(std::string_view path, NodeId from = noNode);

/// Fills a slot row with what a path selects; false when it names no loaded document.
bool findPath(SlotContent content, std::string_view path, int row);

/// Matches one path segment against a line. The result is the occurrence that the segment asks for, 0 for all.
std::optional<int> matchPathStep(std::string_view segment, std::string_view line);

/// Fills a slot row with a subtree in preorder. Lines get an lv attribute with their depth, 1 for `node`.
void flattenSubtree(SlotContent content, NodeId node, int row);

} // namespace tavrik
