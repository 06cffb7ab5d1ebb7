// The processes that build matrices and apply the matrix commands.

#include "automata/calc_state.h"
#include "automata/matrices.h"
#include "automata/proc_args.h"
#include "automata/processes.h"
#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "elements/attr_line.h"
#include "elements/messages.h"
#include "elements/scan.h"
#include "elements/tree_edit.h"
#include "elements/variables.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tavrik {
namespace {

using namespace proc_result;

/// The largest matrix whose size a table header can carry.
constexpr int largestDimension = 4095;

/// A matrix literal from its opening bracket to its closing item.
struct MatrixBuild {
    NodeId table = 0;
    NodeId last = 0; ///< the row written last, at first the header
    RelCode placement = RelCode::FirstChild;
    std::string pending; ///< the row being gathered, from its end, each value after a ","
};

/// Literals nest: a bracket inside a row opens a literal of its own.
std::vector<MatrixBuild> openBuilds;

MatrixBuild startBuild()
{
    MatrixBuild build;
    build.table = newNode();
    build.last = insertNamed(AttrLine(ElemType::Table, "").str(), build.table, RelCode::FirstChild);
    return build;
}

void writeRow(MatrixBuild& build, std::string_view text)
{
    build.last = insertNamed(AttrLine(ElemType::DataRow, text).str(), build.last, build.placement);
    if (build.placement == RelCode::FirstChild)
        build.placement = RelCode::Before;
}

void writePending(MatrixBuild& build)
{
    writeRow(build, std::string_view(build.pending).substr(build.pending.starts_with(',') ? 1 : 0));
    build.pending.clear();
}

void prependValue(MatrixBuild& build, std::string_view text)
{
    build.pending.insert(0, "," + std::string(text));
}

void reportMatrixSize(NodeId table)
{
    const MatrixSize size = matDims(table);
    printOutf("!Matrix size: %dx%d\n", size.rows, size.columns);
}

/// The text of a cell of the current sheet; "0" when the text names no cell.
std::string cellValue(std::string_view name)
{
    const int cell = cellRef(name);
    const auto texts = cell && curSheetSlot().root ? getElementTexts(cell >> itemBits, cell & itemMask) : std::nullopt;
    return texts ? texts->id : "0";
}

/// A range of cells such as "a1:b3" becomes rows of their texts, written at once.
bool writeCellRange(MatrixBuild& build, std::string_view range)
{
    const std::size_t colon = range.find(':');
    const int from = colon == std::string_view::npos ? 0 : cellRef(range.substr(0, colon));
    const int to = from ? cellRef(range.substr(colon + 1)) : 0;
    if (!to || !curSheetSlot().root)
        return false;
    const int firstRow = std::min(from >> itemBits, to >> itemBits);
    const int lastRow = std::max(from >> itemBits, to >> itemBits);
    const int firstColumn = std::min(from & itemMask, to & itemMask);
    const int lastColumn = std::max(from & itemMask, to & itemMask);
    if (build.placement == RelCode::Before)
        build.placement = RelCode::After;
    for (int row = firstRow; row <= lastRow; ++row) {
        std::string text;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const auto texts = getElementTexts(row, column);
            text.append(column == firstColumn ? "" : ",").append(texts ? texts->id : "");
        }
        writeRow(build, text);
        build.placement = RelCode::After;
    }
    build.pending.clear();
    return true;
}

void takeEntry(MatrixBuild& build, const ProcArg& entry)
{
    switch (entry.type) {
    case ArgType::Matrix:
        reportMatrixSize(static_cast<NodeId>(leadingInt(entry.text)));
        return;
    case ArgType::RegisterRef:
        if (const auto reg = getRegister(entry.text)) {
            if (reg->type == static_cast<int>(ArgType::Matrix))
                reportMatrixSize(static_cast<NodeId>(leadingInt(reg->value)));
            else
                prependValue(build, reg->value);
        } else {
            prependValue(build, cellValue(entry.text));
        }
        return;
    case ArgType::TableEntry:
        if (!writeCellRange(build, entry.text))
            prependValue(build, entry.text);
        return;
    default:
        prependValue(build, entry.text);
    }
}

NodeId tableOf(const ArgValue& value)
{
    return static_cast<NodeId>(leadingInt(value.text));
}

/// The matrix that a process takes; nothing, after a message, when the entry is none or it has no rows.
std::optional<NodeId> matrixArg(std::string_view process, bool square)
{
    const ArgValue value = popProcArg();
    const NodeId table = tableOf(value);
    if (!value.is(ArgType::Matrix) || !isMatrixTable(table)) {
        printOutf("!%s needs a matrix.\n", process);
        return std::nullopt;
    }
    const MatrixSize size = matDims(table);
    if (size.rows < 1 || size.rows > largestDimension || size.columns > largestDimension) {
        printOutf("!%s cannot take a matrix of %dx%d.\n", process, size.rows, size.columns);
        return std::nullopt;
    }
    if (square && !size.isSquare()) {
        printOut("!Matrix must be square.\n");
        return std::nullopt;
    }
    return table;
}

} // namespace

int procMat(std::string_view argument)
{
    if (argument == "(") {
        pushProcArg(ArgType::Marker, marker::bracket);
        openBuilds.push_back(startBuild());
        return goOn;
    }
    MatrixBuild build = openBuilds.empty() ? startBuild() : std::move(openBuilds.back());
    if (!openBuilds.empty())
        openBuilds.pop_back();
    while (procArgCount() > 0) {
        const ProcArg entry = popProcText();
        if (entry.type == ArgType::Marker && entry.text == marker::bracket)
            break;
        if (entry.type == ArgType::Destination && entry.text == marker::row) {
            build.pending.insert(0, popProcText().text);
            writePending(build);
            continue;
        }
        takeEntry(build, entry);
    }
    if (!build.pending.empty()) {
        if (tracesCalculator())
            printOutf("!mat: .............. %s\n", build.pending);
        writePending(build);
    }
    pushMatrix(build.table);
    return goOn;
}

int procInv(std::string_view)
{
    const auto table = matrixArg("inv", true);
    if (!table)
        return stop;
    const NodeId inverse = matInverse(*table);
    if (!inverse)
        return stop;
    pushMatrix(inverse);
    return goOn;
}

int procHes(std::string_view)
{
    return matrixArg("hes", true) ? goOn : stop;
}

int procEig(std::string_view)
{
    const auto table = matrixArg("eig", true);
    const NodeId values = table ? matEigenvalues(*table) : 0;
    if (!values)
        return stop;
    pushMatrix(values);
    return goOn;
}

int procVec(std::string_view)
{
    const auto table = matrixArg("vec", true);
    if (!table)
        return stop;
    const auto [vectors, values] = matEigenvectors(*table);
    if (!vectors)
        return stop;
    pushMatrix(values);
    pushMatrix(vectors);
    return goOn;
}

int procSolve(std::string_view)
{
    const ArgValue vector = popProcArg();
    const ArgValue matrix = popProcArg();
    const NodeId b = tableOf(vector);
    const NodeId a = tableOf(matrix);
    if (!matrix.is(ArgType::Matrix) || !vector.is(ArgType::Matrix) || !isMatrixTable(a) || !isMatrixTable(b)) {
        printOut("!Not a matrix and vector.\n");
        return stop;
    }
    const MatrixSize as = matDims(a);
    const MatrixSize bs = matDims(b);
    if (as.rows != bs.rows) {
        printOutf("!Matrix size %dx%d does not match vector %dx%d.\n", as.rows, as.columns, bs.rows, bs.columns);
        return stop;
    }
    if (!as.isSquare()) {
        printOut("!Matrix must be square.\n");
        return stop;
    }
    const NodeId solution = matSolve(a, b);
    if (!solution)
        return stop;
    pushMatrix(solution);
    return goOn;
}

int procEye(std::string_view)
{
    const int n = leadingInt(popProcArg().text);
    if (n < 1 || n > largestDimension) {
        printOutf("!eye needs a size from 1 to %d.\n", largestDimension);
        return stop;
    }
    pushMatrix(matIdentity(n));
    return goOn;
}

int procDet(std::string_view)
{
    const auto table = matrixArg("det", true);
    if (!table)
        return stop;
    pushNumber(matDeterminant(*table));
    return goOn;
}

int procLu(std::string_view)
{
    const auto table = matrixArg("lu", true);
    if (!table)
        return stop;
    const auto [echelon, transformed] = matEchelon(*table);
    pushMatrix(echelon);
    pushMatrix(transformed);
    return goOn;
}

int procNew(std::string_view)
{
    constexpr std::size_t kept = 3;
    const std::vector<ProcArg> taken = popExpression();
    // The last entry taken is the row count, the one before it the column count, and the one before that the fill.
    std::array<std::string, kept> values{"0", "0", "0"};
    for (std::size_t i = 0; i < kept && i < taken.size(); ++i)
        values[i] = taken[taken.size() - 1 - i].text;
    const int rows = leadingInt(values[0]);
    const int columns = leadingInt(values[1]);
    if (rows < 1 || rows > largestDimension || columns < 0 || columns > largestDimension) {
        printOutf("!new needs from 1 to %d rows and at most as many columns.\n", largestDimension);
        return stop;
    }
    pushMatrix(matFill(rows, columns, values[2] == "0" && taken.size() < kept ? "" : values[2], showName));
    return goOn;
}

int procAug(std::string_view)
{
    const ArgValue right = popProcArg();
    const ArgValue left = popProcArg();
    if (left.is(ArgType::Matrix) && right.is(ArgType::Matrix)) {
        const NodeId p = tableOf(left);
        const NodeId q = tableOf(right);
        const MatrixSize ps = matDims(p);
        const MatrixSize qs = matDims(q);
        if (!isMatrixTable(p) || !isMatrixTable(q) || ps.rows != qs.rows) {
            printOutf("!Matrix sizes %dx%d and %dx%d are not compatible for augmentation.\n", ps.rows, ps.columns,
                      qs.rows, qs.columns);
            return stop;
        }
        pushMatrix(matConcat(p, q));
        return goOn;
    }
    pushProcArg(ArgType::Complex, left.text + "|" + right.text + "i");
    return goOn;
}

} // namespace tavrik
