/*
 * Writes a matrix into the element tree as a table: the opened sheet gets a dataset node, which
 * gets a node with the name, which gets one comma-separated line per row, each inserted after the
 * one before.
 */
#include "automata/dataset_matrix.h"

#include "automata/number_text.h"
#include "data/data_slots.h"
#include "elements/attr_line.h"
#include "elements/tree_edit.h"

#include <fmt/format.h>

namespace tavrik {
namespace {

/// A matrix header carries its row count above its column count.
constexpr int rowCountShift = 12;

std::string rowText(const RowMatrix& matrix, std::size_t row)
{
    std::string text = std::to_string(row);
    for (std::size_t column = 1; column < matrix[row].size(); ++column)
        text += "," + (row == 0 ? std::to_string(column) : fmtNumber(matrix[row][column]));
    return text;
}

} // namespace

bool writeMatrixNamed(const RowMatrix& matrix, std::string_view name)
{
    const NodeId root = openDataSlot(name, {SlotOpen::Replace, SlotOpen::Bare});
    if (root == noNode)
        return false;
    // Both counts include the unused row 0 and column 0: a 2 by 3 matrix has sizes 3 and 4 and
    // gives 3 << 12 | 4 = 12292. The matrix needs at least one row, since front() is read.
    const auto size = static_cast<int>(matrix.size() << rowCountShift | matrix.front().size());
    const AttrLine datasetLine(RlValues{.type = ElemType::Table, .image = size}, "");
    const NodeId dataset = insertNamed(datasetLine.str(), root, RelCode::FirstChild);
    NodeId previous = insertNamed(AttrLine(ElemType::Table, name).str(), dataset, RelCode::FirstChild);
    for (std::size_t row = 0; row < matrix.size(); ++row) {
        previous = insertNamed(AttrLine(ElemType::DataRow, rowText(matrix, row)).str(), previous,
                               row == 0 ? RelCode::FirstChild : RelCode::After);
    }
    return true;
}

} // namespace tavrik
