/// Matrices kept in the node store as tables, and the commands that compute with them.
///
/// A table is a node without a line of its own; its number is the matrix handle. Its first child is the header
/// (rl="54 0 0 0 d", d the last row index << 12 | the last column index), and the header's children are the rows
/// (rl="55", id the row's numbers joined by ","). Sizes are always counted, never taken from the header.
#pragma once

#include "automata/dataset_matrix.h"
#include "elements/types.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tavrik {

struct MatrixSize {
    int rows = 0;
    int columns = 0;
    bool operator==(const MatrixSize&) const = default;
    bool isSquare() const { return rows == columns; }
};

/// Whether a number names a table whose header stands in place.
bool isMatrixTable(Word handle);
/// The count of rows, and the fields of the last row. 0 by 0 for anything that is no table.
MatrixSize matDims(NodeId table);

/// The numbers of a table, 1-based, in a matrix of its own size; a missing field reads as 0.
RowMatrix readMatrix(NodeId table);
/// A new table of the rectangle from (firstRow, firstColumn) to (lastRow, lastColumn).
NodeId writeMatrix(const RowMatrix& matrix, int firstRow, int firstColumn, int lastRow, int lastColumn);
/// A new table of the whole of a 1-based matrix.
NodeId writeMatrix(const RowMatrix& matrix);
/// The numbers that the commands read from a table, as a matrix literal: "[1.,2.;3.,4.]".
std::string matrixText(NodeId table);
/// A new table of the same numbers, so that a register owns what it holds.
NodeId copyTable(NodeId table);
/// A matrix of zeros with rows and columns from 0 to the given size.
RowMatrix zeroRowMatrix(int rows, int columns);

/// A table whose every entry is the fill text ("0" when empty). Column count 0 makes it square.
NodeId matFill(int rows, int columns, std::string_view fill, std::string_view title);

NodeId matIdentity(int n);
NodeId matTranspose(NodeId table);

enum class EntryOp { Add, Subtract, Multiply, Divide, Power };
double applyEntryOp(EntryOp op, double left, double right);
/// Whether left op right divides by zero: a quotient by 0, or 0 to a negative power.
bool dividesByZero(EntryOp op, double left, double right);
/// The value of one entry from its two operands, left and right; nothing where it has none.
using EntryRule = std::function<std::optional<double>(double left, double right)>;
/// Two tables of one size, entry by entry. 0 when the rule gives an entry no value.
NodeId combineMatrices(NodeId left, NodeId right, const EntryRule& rule);
/// Every entry with a number; with `numberFirst` the number is the left operand. 0 when the rule gives an entry no
/// value.
NodeId combineWithNumber(NodeId table, double number, bool numberFirst, const EntryRule& rule);
NodeId matProduct(NodeId left, NodeId right);

/// One step of the calculator runs to its end on the window's thread, so a step of more multiplications than a
/// second takes is refused: a product of two 4095 by 4095 matrices would hold the window for minutes. True, after a
/// red line that names the process, when `multiplications` is more than that.
bool refusesWork(std::string_view process, double multiplications);
/// [P Q], side by side.
NodeId matConcat(NodeId left, NodeId right);

/// The solution x of A x = b; 0, after a message, when A is singular.
NodeId matSolve(NodeId a, NodeId b);
/// 0, after a message, when the matrix is singular.
NodeId matInverse(NodeId table);
/// The upper-triangular echelon form and the identity transformed alike.
std::pair<NodeId, NodeId> matEchelon(NodeId table);
/// Nothing, with a red line, for a matrix with entries that are not finite numbers.
std::optional<double> matDeterminant(NodeId table);
/// An n by 2 table of the eigenvalues, real and imaginary parts; 0, after a message, when they cannot be found.
NodeId matEigenvalues(NodeId table);
/// The eigenvectors (n by n) and the eigenvalues (2 by n: real parts, then imaginary parts); 0 and 0, after a
/// message, when they cannot be found.
std::pair<NodeId, NodeId> matEigenvectors(NodeId table);

/// A matrix as Python prints a nested list or an array, "[[1, -2.5], [3, 4e-2]]". Entries count from 0.
struct ParsedMatrix {
    int rows = 0;
    int lastColumns = 0; ///< the numbers in the last row
    RowMatrix values;
};
ParsedMatrix parseMatrixText(std::string_view text);
/// Every number in a text, signs kept.
std::vector<double> parseNumbers(std::string_view text);

} // namespace tavrik
