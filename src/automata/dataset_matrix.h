#pragma once

#include <string_view>
#include <vector>

namespace tavrik {

/// A dense matrix whose rows and columns count from 1; row 0 and column 0 are unused.
using RowMatrix = std::vector<std::vector<double>>;

/// Makes the matrix the dataset of that name, and that the current sheet. The first row and the first column carry
/// the indices. False when no sheet can be opened.
bool writeMatrixNamed(const RowMatrix& matrix, std::string_view name);

} // namespace tavrik
