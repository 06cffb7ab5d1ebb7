#pragma once

namespace tavrik {

/// Measures, routes and places the elements of the current display level. With a row, only that one is measured
/// again. The caller repaints.
void layoutElems(int row = 0);

} // namespace tavrik
