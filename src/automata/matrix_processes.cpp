// The processes that build matrices and apply the matrix commands.

#include "automata/calc_state.h"
#include "automata/eigen.h"
#include "automata/matrices.h"
#include "automata/proc_args.h"
#include "automata/processes.h"
#include "data/data_slots.h"
#include "data/sheet_metrics.h"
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

// The base is the argument count at this moment, so entries pushed later lie above it and belong
// to this literal. The header goes in as the first child of the new node and becomes the insertion
// point for the first row. No size is stored in it here; matDims counts the rows instead.
MatrixBuild startBuild(ProcArgs& args)
{
    MatrixBuild build;
    build.table = newNode();
    build.last = insertNamed(AttrLine(ElemType::Table, "").str(), build.table, RelCode::FirstChild);
    build.base = args.count();
    return build;
}

/// A literal is refused whole: nothing of it is kept.
bool refuseLiteral(ProcArgs& args, MatrixBuild& build, const std::string& message)
{
    // The result is false in every case, so a caller can report the fault and give up in one
    // return statement.
    args.refuse(message);
    freeSubtree(build.table);
    // The handle is cleared because dropOpenLiterals frees the table of every build still on the
    // open list, and this one is already gone.
    build.table = 0;
    return false;
}

bool writeRow(ProcArgs& args, MatrixBuild& build, std::string_view text, int columns)
{
    if (build.rows > 0 && columns != build.columns) {
        const auto entries = [](int count) { return fmt::format("{} {}", count, count == 1 ? "entry" : "entries"); };
        return refuseLiteral(args, build,
                             fmt::format("!Row {} of the matrix has {}, row 1 has {}.\n", build.rows + 1,
                                         entries(columns), entries(build.columns)));
    }
    // The insertion point starts as the header, so the first row becomes its child; from then on
    // it is the previous row, and the next row goes in after it as a sibling. This keeps the rows
    // in the order in which they were written.
    build.last = insertNamed(AttrLine(ElemType::DataRow, text).str(), build.last,
                             build.rows == 0 ? RelCode::FirstChild : RelCode::After);
    build.columns = columns;
    ++build.rows;
    return true;
}

/// The text of a cell of the current sheet as an entry of a matrix; none when it holds no number.
std::optional<std::string> cellNumber(int row, int column)
{
    // A cell without texts and a cell whose text does not parse end the same way, with no value. A
    // number passes through fmtNumber, so an entry from a sheet has the same form as a typed one:
    // 3 is stored as "3.".
    const auto texts = getElementTexts(row, column);
    const auto number = texts ? parseDouble(texts->id) : std::nullopt;
    return number ? std::optional(fmtNumber(*number)) : std::nullopt;
}

// Columns count from 1 here and from 0 in columnLabel, hence the subtraction. Row 3, column 2
// gives the label of index 1 followed by 3.
std::string cellName(int row, int column)
{
    return columnLabel(column - 1) + std::to_string(row);
}

/// A range of cells such as "a1:b3" becomes rows of their numbers.
bool writeCellRange(ProcArgs& args, MatrixBuild& build, std::string_view range)
{
    const std::size_t colon = range.find(':');
    // A missing colon makes from 0, which also keeps the next line from cutting the text at an
    // offset that does not exist. A bad first cell skips the second in the same way, so testing
    // only the second result covers all three faults.
    const int from = colon == std::string_view::npos ? 0 : cellRef(range.substr(0, colon));
    const int to = from ? cellRef(range.substr(colon + 1)) : 0;
    if (!to)
        return refuseLiteral(args, build, fmt::sprintf("!'%s' is not a range of cells.\n", namedText(range)));
    if (!curSheetSlot().root)
        return refuseLiteral(args, build,
                             fmt::sprintf("!There is no sheet to read the cells %s from.\n", namedText(range)));
    // A cell reference holds the row above itemBits and the column in the bits below. Taking the
    // smaller and larger of each lets the corners come in either order: "b3:a1" covers the same
    // cells as "a1:b3", three rows of two numbers.
    const int firstRow = std::min(from >> itemBits, to >> itemBits);
    const int lastRow = std::max(from >> itemBits, to >> itemBits);
    const int firstColumn = std::min(from & itemMask, to & itemMask);
    const int lastColumn = std::max(from & itemMask, to & itemMask);
    // The difference is one less than the count, so 4095 rows differ by 4094 and pass, while 4096
    // differ by 4095 and are refused. The test comes before the loops, so an oversized range costs
    // no cell reads.
    if (lastRow - firstRow >= largestDimension || lastColumn - firstColumn >= largestDimension)
        return refuseLiteral(args, build,
                             fmt::sprintf("!The range %s is larger than a matrix can be: %d by %d at most.\n", range,
                                          largestDimension, largestDimension));
    PaintPause pause;
    for (int row = firstRow; row <= lastRow; ++row) {
        pause.tick();
        std::vector<std::string> numbers;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const auto number = cellNumber(row, column);
            if (!number)
                return refuseLiteral(
                    args, build,
                    fmt::sprintf("!Cell %s of the range %s holds no number.\n", cellName(row, column), range));
            numbers.push_back(*number);
        }
        // The width is the same for every row of the range, but the literal may already have rows
        // from before it, so the check against row 1 can still fail here.
        if (!writeRow(args, build, join(numbers, ","), lastColumn - firstColumn + 1))
            return false;
    }
    return true;
}

/// An entry of a row as the number that the row holds; none, after a message, when it is no number.
std::optional<std::string> entryNumber(ProcArgs& args, MatrixBuild& build, ProcArg entry)
{
    const ArgValue value = args.read(std::move(entry));
    // A refused read leaves no usable value, so the literal is freed before the type is looked at.
    if (args.refused()) {
        refuseLiteral(args, build, "");
        return std::nullopt;
    }
    switch (value.type) {
    case ArgType::Number:
        return fmtNumber(value.value);
    case ArgType::Matrix: {
        const MatrixSize size = matDims(static_cast<NodeId>(leadingInt(value.text)));
        refuseLiteral(args, build,
                      fmt::sprintf("!A matrix of %dx%d cannot be an entry of a matrix.\n", size.rows, size.columns));
        return std::nullopt;
    }
    case ArgType::Complex:
        refuseLiteral(args, build,
                      fmt::sprintf("!The complex number %s cannot be an entry of a matrix.\n", value.text));
        return std::nullopt;
    default:
        refuseLiteral(args, build, fmt::sprintf("!'%s' is not a number.\n", namedText(value.text)));
        return std::nullopt;
    }
}

/// Takes the entries of the row that has just ended off the stack and writes them: numbers, or a range of cells on
/// its own.
bool endRow(ProcArgs& args, MatrixBuild& build)
{
    std::vector<ProcArg> entries;
    // Popping stops at the base, which leaves the opening bracket and everything beneath it
    // untouched. The last entry comes off first, so the list is reversed before it is used: 1, 2,
    // 3 are popped as 3, 2, 1.
    while (args.count() > build.base)
        entries.push_back(args.popText());
    std::reverse(entries.begin(), entries.end());
    if (entries.size() == 1 && entries.front().type == ArgType::TableEntry)
        return writeCellRange(args, build, entries.front().text);
    std::vector<std::string> numbers;
    for (ProcArg& entry : entries) {
        // This is tested before the entry is read as a number, so a range beside other entries
        // gets a message of its own.
        if (entry.type == ArgType::TableEntry)
            return refuseLiteral(args, build,
                                 fmt::sprintf("!The range %s must be a row of the matrix on its own.\n", entry.text));
        const auto number = entryNumber(args, build, std::move(entry));
        if (!number)
            return false;
        numbers.push_back(*number);
    }
    return writeRow(args, build, join(numbers, ","), static_cast<int>(numbers.size()));
}

// The argument stack carries a matrix as the text of its node number. The result is unchecked, so
// callers confirm both the argument type and isMatrixTable before they compute with it.
NodeId tableOf(const ArgValue& value)
{
    return static_cast<NodeId>(leadingInt(value.text));
}

/// The matrix that a process takes; nothing, after a message, when the entry is none or it has no rows.
/// About how many multiplications a process does for each n³ of its square matrix: an elimination on n rows of 2n
/// entries, the reductions and iterations of the eigenvalue routines.
enum class Work { None = 0, Elimination = 4, Eigenvalues = 10, Eigenvectors = 25 };

// Pops one argument and checks it in order: type and table, size, squareness, then the expected
// work. Every failure except a refused pop prints its message here or in refusesWork, so callers
// simply stop on an empty result.
std::optional<NodeId> matrixArg(ProcArgs& args, std::string_view process, bool square, Work work = Work::None)
{
    const ArgValue value = args.pop();
    if (args.refused())
        return std::nullopt;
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
    // The count is formed in double because n cubed outgrows an int: for n = 4095 it is about
    // 6.9e10 before the work factor. Work::None makes the product 0.
    const double n = size.rows;
    if (refusesWork(process, static_cast<int>(work) * n * n * n))
        return std::nullopt;
    return table;
}

} // namespace

// Frees the tables of literals that were opened and never closed. Clearing the list afterwards
// keeps a second call from freeing the same nodes again. A finished table is not affected, because
// procMat takes its build off the list before pushing the handle.
void dropOpenLiterals(CalcRun& run)
{
    for (const MatrixBuild& build : run.openBuilds)
        freeSubtree(build.table);
    run.openBuilds.clear();
}

// With "(" it opens a literal, otherwise it closes the innermost one. Open builds form a stack, so
// literals can nest. The marker must be pushed before startBuild, so that the base counts it and
// endRow never takes it for an entry.
int procMat(CalcRun& run, std::string_view argument)
{
    if (argument == "(") {
        run.args.push(ArgType::Marker, marker::bracket);
        run.openBuilds.push_back(startBuild(run.args));
        return goOn;
    }
    // The build leaves the open list before the last row is written. If that row is refused, its
    // table is already freed and the list no longer refers to it.
    MatrixBuild build = run.openBuilds.empty() ? startBuild(run.args) : std::move(run.openBuilds.back());
    if (!run.openBuilds.empty())
        run.openBuilds.pop_back();
    if (run.args.count() > build.base && !endRow(run.args, build))
        return stop;
    const ProcArg opening = run.args.count() > 0 ? run.args.popText() : ProcArg{};
    // Only the bracket marker is consumed. Any other entry found there is not part of the literal
    // and goes back under the matrix.
    if (opening.type != ArgType::Marker || opening.text != marker::bracket)
        run.args.push(opening.type, opening.text);
    run.args.pushMatrix(build.table);
    return goOn;
}

// For [1,2;3,4] the stack above the base holds 1, 2, 3 when this runs. The 3 is set aside, "1.,2."
// is written as a row, and the 3 returns as the first entry of the next row, which procMat writes
// when the literal closes. With no open literal, or nothing above its base, a row marker is pushed
// instead.
int procNl(CalcRun& run, std::string_view)
{
    if (run.openBuilds.empty() || run.args.count() <= run.openBuilds.back().base) {
        run.args.push(ArgType::Destination, marker::row);
        return goOn;
    }
    // The item follows the first entry of the next row, which stays.
    const ProcArg next = run.args.popText();
    if (!endRow(run.args, run.openBuilds.back())) {
        // endRow has already freed the table of the refused literal, so its build must not stay on
        // the open list.
        run.openBuilds.pop_back();
        return stop;
    }
    run.args.push(next.type, next.text);
    return goOn;
}

int procInv(CalcRun& run, std::string_view)
{
    const auto table = matrixArg(run.args, "inv", true, Work::Elimination);
    if (!table)
        return stop;
    const NodeId inverse = matInverse(*table);
    if (!inverse)
        return stop;
    run.args.pushMatrix(inverse);
    return goOn;
}

int procHes(CalcRun& run, std::string_view)
{
    return matrixArg(run.args, "hes", true) ? goOn : stop;
}

int procEig(CalcRun& run, std::string_view)
{
    const auto table = matrixArg(run.args, "eig", true, Work::Eigenvalues);
    // A refused argument and a failed computation both end as 0, so one test covers them. The
    // handle is read only when there is one.
    const NodeId values = table ? matEigenvalues(*table) : 0;
    if (!values)
        return stop;
    run.args.pushMatrix(values);
    return goOn;
}

int procVec(CalcRun& run, std::string_view)
{
    const auto table = matrixArg(run.args, "vec", true, Work::Eigenvectors);
    if (!table)
        return stop;
    const auto [vectors, values] = matEigenvectors(*table);
    if (!vectors)
        return stop;
    // The eigenvalues go first, so the eigenvectors end on top of the stack.
    run.args.pushMatrix(values);
    run.args.pushMatrix(vectors);
    return goOn;
}

int procSolve(CalcRun& run, std::string_view)
{
    // The right-hand side lies on top, so A is pushed before b. Both are popped before the refusal
    // is tested.
    const ArgValue vector = run.args.pop();
    const ArgValue matrix = run.args.pop();
    if (run.args.refused())
        return stop;
    const NodeId b = tableOf(vector);
    const NodeId a = tableOf(matrix);
    if (!matrix.is(ArgType::Matrix) || !vector.is(ArgType::Matrix) || !isMatrixTable(a) || !isMatrixTable(b)) {
        printOut("!Not a matrix and vector.\n");
        return stop;
    }
    const MatrixSize as = matDims(a);
    const MatrixSize bs = matDims(b);
    // Only the row counts are compared, so b may have more than one column. A itself must be
    // square, which is tested next.
    if (as.rows != bs.rows) {
        printOutf("!Matrix size %dx%d does not match vector %dx%d.\n", as.rows, as.columns, bs.rows, bs.columns);
        return stop;
    }
    if (!as.isSquare()) {
        printOut("!Matrix must be square.\n");
        return stop;
    }
    // The first factor is a double, so the whole product is. In int arithmetic, 4 times n cubed
    // would overflow from n = 813.
    if (refusesWork("solve", static_cast<double>(Work::Elimination) * as.rows * as.rows * as.rows))
        return stop;
    const NodeId solution = matSolve(a, b);
    if (!solution)
        return stop;
    run.args.pushMatrix(solution);
    return goOn;
}

int procEye(CalcRun& run, std::string_view)
{
    const int n = leadingInt(run.args.pop().text);
    if (run.args.refused())
        return stop;
    if (n < 1 || n > largestDimension) {
        printOutf("!eye needs a size from 1 to %d.\n", largestDimension);
        return stop;
    }
    run.args.pushMatrix(matIdentity(n));
    return goOn;
}

int procDet(CalcRun& run, std::string_view)
{
    const auto table = matrixArg(run.args, "det", true, Work::Elimination);
    if (!table)
        return stop;
    // The result is an optional and not a plain number because 0 is a valid determinant, whereas
    // the table-making commands can use handle 0 for failure.
    const std::optional<double> determinant = matDeterminant(*table);
    if (!determinant)
        return stop;
    run.args.pushNumber(*determinant);
    return goOn;
}

int procLu(CalcRun& run, std::string_view)
{
    const auto table = matrixArg(run.args, "lu", true, Work::Elimination);
    if (!table)
        return stop;
    const auto [echelon, transformed] = matEchelon(*table);
    if (!echelon)
        return stop;
    // The echelon form goes first, so the transformed identity is on top of the stack.
    run.args.pushMatrix(echelon);
    run.args.pushMatrix(transformed);
    return goOn;
}

// Takes up to three entries, and those left out read as "0". Entries taken as 7, 3, 2 make 2 rows
// of 3 columns filled with 7. A single entry 3 leaves the column count at 0, which matFill turns
// into a 3 by 3 table of zeros.
int procNew(CalcRun& run, std::string_view)
{
    constexpr std::size_t kept = 3;
    const std::vector<ProcArg> taken = popExpression(run);
    // The last entry taken is the row count, the one before it the column count, and the one before that the fill.
    std::array<std::string, kept> values{"0", "0", "0"};
    for (std::size_t i = 0; i < kept && i < taken.size(); ++i)
        values[i] = taken[taken.size() - 1 - i].text;
    const int rows = leadingInt(values[0]);
    const int columns = leadingInt(values[1]);
    // Zero columns are allowed because they ask for a square matrix; zero rows are not.
    if (rows < 1 || rows > largestDimension || columns < 0 || columns > largestDimension) {
        printOutf("!new needs from 1 to %d rows and at most as many columns.\n", largestDimension);
        return stop;
    }
    run.args.pushMatrix(
        matFill(rows, columns, values[2] == "0" && taken.size() < kept ? "" : values[2], run.calculator.shownName));
    return goOn;
}

int procAug(CalcRun& run, std::string_view)
{
    const ArgValue right = run.args.popOperand();
    const ArgValue left = run.args.popOperand();
    if (run.args.refused())
        return stop;
    if (left.is(ArgType::Matrix) && right.is(ArgType::Matrix)) {
        const NodeId p = tableOf(left);
        const NodeId q = tableOf(right);
        // The sizes are read before the handles are checked because the message needs them.
        // matDims gives 0 by 0 for anything that is no table.
        const MatrixSize ps = matDims(p);
        const MatrixSize qs = matDims(q);
        if (!isMatrixTable(p) || !isMatrixTable(q) || ps.rows != qs.rows) {
            printOutf("!Matrix sizes %dx%d and %dx%d are not compatible for augmentation.\n", ps.rows, ps.columns,
                      qs.rows, qs.columns);
            return stop;
        }
        run.args.pushMatrix(matConcat(p, q));
        return goOn;
    }
    if (left.is(ArgType::Matrix) || right.is(ArgType::Matrix)) {
        printOut("!aug takes two matrices or two numbers, and is given a matrix and a number.\n");
        return stop;
    }
    // Two numbers become one complex value, the left as real part and the right as imaginary part:
    // "3." and "4." give "3.|4.i", the layout that complexText writes too.
    run.args.push(ArgType::Complex, left.text + "|" + right.text + "i");
    return goOn;
}

} // namespace tavrik
