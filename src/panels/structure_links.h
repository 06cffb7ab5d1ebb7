#pragma once

namespace tavrik {

/// Ties the freshly expanded rows of the current display level together: call targets, parents, forks and joins,
/// the pass and fail links, and the routing bits that follow from them. False when the library slots run out.
bool linkStructure();

} // namespace tavrik
