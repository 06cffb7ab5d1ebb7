#include "automata/matrices.h"

#include "automata/complex_numbers.h"
#include "automata/eigen.h"
#include "automata/number_text.h"
#include "elements/attr_line.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <optional>

namespace tavrik {
namespace {

constexpr int dimensionShift = 12;
constexpr int dimensionMask = (1 << dimensionShift) - 1;

NodeId headerOf(NodeId table)
{
    const NodeId header = firstChild(table);
    return header && typeOf(header) == ElemType::Table ? header : noNode;
}

bool isMatrixRow(NodeId row)
{
    return typeOf(row) == ElemType::DataRow && parseNodeAttrs(row).has("id");
}

std::string headerLine(int rows, int columns, std::string_view title)
{
    const int lastIndices = (rows - 1) << dimensionShift | ((columns - 1) & dimensionMask);
    return AttrLine(RlValues{.type = ElemType::Table, .image = std::max(lastIndices, 0)}, title).str();
}

NodeId newTable(int rows, int columns, std::string_view title = {})
{
    const NodeId table = newNode();
    insertNamed(headerLine(rows, columns, title), table, RelCode::FirstChild);
    return table;
}

/// Appends rows in order; the first becomes the header's first child. The window paints now and then meanwhile: the
/// rows of a large matrix take seconds.
class RowWriter {
public:
    explicit RowWriter(NodeId table) : header_(firstChild(table)) {}
    void add(std::string_view text)
    {
        pause_.tick();
        const std::string line = AttrLine(ElemType::DataRow, text).str();
        last_ = last_ ? insertNamed(line, last_, RelCode::After) : insertNamed(line, header_, RelCode::FirstChild);
    }

private:
    NodeId header_;
    NodeId last_ = noNode;
    PaintPause pause_;
};

RowMatrix columnsOf(const RowMatrix& matrix, int rows, int firstColumn, int lastColumn)
{
    RowMatrix part = zeroRowMatrix(rows, lastColumn - firstColumn + 1);
    for (int i = 1; i <= rows; ++i)
        for (int j = firstColumn; j <= lastColumn; ++j)
            part[i][j - firstColumn + 1] = matrix[i][j];
    return part;
}

/// Gauss-Jordan elimination of [A I] with partial pivoting: each column takes as its pivot the largest entry at or
/// below the diagonal, so that no multiplier exceeds 1 and rounding does not grow with the matrix. After the forward
/// pass the left half is the echelon form U and the right half the identity transformed alike, L^-1 P.
struct Elimination {
    RowMatrix m;
    int n = 0;
    int exchanges = 0;
    bool singular = false;
    bool finite = true; ///< every entry is a finite number
    double norm = 0;    ///< the largest column sum of |A|
    PaintPause pause;

    explicit Elimination(NodeId table)
    {
        const RowMatrix a = readMatrix(table);
        n = matDims(table).columns;
        m = zeroRowMatrix(n, 2 * n);
        std::vector<double> columnSum(n + 1, 0);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n && i < std::ssize(a); ++j) {
                m[i][j] = a[i][j];
                columnSum[j] += std::fabs(a[i][j]);
                finite = finite && std::isfinite(a[i][j]);
            }
            m[i][n + i] = 1;
        }
        norm = n > 0 ? *std::max_element(columnSum.begin() + 1, columnSum.end()) : 0;
        // A pivot this small against the matrix is what rounding leaves of a zero: the matrix is singular.
        const double negligible = n * machineEpsilon() * norm;
        singular = n == 0 || norm == 0 || !finite;
        for (int p = 1; p <= n; ++p) {
            pause.tick();
            bringUpLargest(p);
            if (std::fabs(m[p][p]) <= negligible)
                singular = true;
            if (m[p][p] == 0)
                continue;
            for (int q = p + 1; q <= n; ++q) {
                const double factor = m[q][p] / m[p][p];
                if (factor == 0)
                    continue;
                m[q][p] = 0;
                for (int j = p + 1; j <= 2 * n; ++j)
                    m[q][j] -= factor * m[p][j];
            }
        }
    }

    void bringUpLargest(int p)
    {
        int largest = p;
        for (int q = p + 1; q <= n; ++q)
            if (std::fabs(m[q][p]) > std::fabs(m[largest][p]))
                largest = q;
        if (largest == p)
            return;
        std::swap(m[p], m[largest]);
        ++exchanges;
    }

    /// Turns the echelon form into the identity, and so the right half into the inverse. Only for a matrix that is
    /// not singular: every pivot is nonzero.
    void reduceBackwards()
    {
        for (int p = n; p >= 1; --p) {
            pause.tick();
            const double pivot = m[p][p];
            m[p][p] = 1;
            for (int j = n + 1; j <= 2 * n; ++j)
                m[p][j] /= pivot;
            for (int q = p - 1; q >= 1; --q) {
                const double factor = m[q][p];
                if (factor == 0)
                    continue;
                m[q][p] = 0;
                for (int j = n + 1; j <= 2 * n; ++j)
                    m[q][j] -= factor * m[p][j];
            }
        }
    }

    /// The reciprocal condition in the 1-norm, 1 / (|A| |A^-1|), once the right half holds the inverse.
    double reciprocalCondition() const
    {
        double inverseNorm = 0;
        for (int j = n + 1; j <= 2 * n; ++j) {
            double sum = 0;
            for (int i = 1; i <= n; ++i)
                sum += std::fabs(m[i][j]);
            inverseNorm = std::max(inverseNorm, sum);
        }
        return 1 / (norm * inverseNorm);
    }
};

/// Below this reciprocal condition a result has lost more than 12 of its 16 digits to the matrix.
constexpr double illConditioned = 1e-12;

/// Warns, without stopping, when a matrix is so close to singular that what is computed from it may be wrong.
void warnIfIllConditioned(double reciprocal)
{
    if (!(reciprocal >= illConditioned))
        printOutf("!Matrix is close to singular (reciprocal condition %.2g): the results may be inaccurate.\n",
                  reciprocal);
}

void reportSingular()
{
    printOut("!Singular: can not resolve.\n");
}

/// The elimination of a matrix that is not singular, its inverse in the right half, with a warning when it is
/// ill-conditioned; nothing, after a message, when it is singular.
std::optional<Elimination> invertible(Elimination elimination)
{
    if (!elimination.finite) {
        printOut("!Matrix entries must be finite numbers.\n");
        return std::nullopt;
    }
    if (elimination.singular) {
        reportSingular();
        return std::nullopt;
    }
    elimination.reduceBackwards();
    warnIfIllConditioned(elimination.reciprocalCondition());
    return elimination;
}

bool allFinite(const RowMatrix& matrix)
{
    for (const auto& row : matrix)
        for (const double entry : row)
            if (!std::isfinite(entry))
                return false;
    return true;
}

bool refuseNonFinite(const RowMatrix& matrix)
{
    if (allFinite(matrix))
        return false;
    printOut("!Matrix entries must be finite numbers.\n");
    return true;
}

/// Scales the entries by the power of two that brings the largest magnitude near 1, and returns its exponent, by which
/// eigenvalues are scaled back. The iteration squares entries, which would leave the range of numbers for entries far
/// from 1 and stop it short; a power of two changes no digit, and leaves every other result as it was.
int scaleNearOne(RowMatrix& matrix)
{
    double largest = 0;
    for (const std::vector<double>& row : matrix)
        for (const double entry : row)
            largest = std::max(largest, std::fabs(entry));
    if (!std::isnormal(largest))
        return 0;
    const int exponent = std::ilogb(largest);
    for (std::vector<double>& row : matrix)
        for (double& entry : row)
            entry = std::ldexp(entry, -exponent);
    return exponent;
}

/// The length of a number that starts the text: a digit, or a sign or point before one.
std::size_t numberLength(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && start < 2 && (text[start] == '-' || text[start] == '+' || text[start] == '.'))
        ++start;
    if (start >= text.size() || !hasClass(text[start], CharClass::Digit))
        return 0;
    std::size_t end = start;
    while (end < text.size() && hasClass(text[end], CharClass::Number))
        ++end;
    return end;
}

} // namespace

bool isMatrixTable(Word handle)
{
    return handle != 0 && isNode(handle) && headerOf(NodeId::fromWord(handle));
}

MatrixSize matDims(NodeId table)
{
    if (!isMatrixTable(table))
        return {};
    MatrixSize size{0, 1};
    for (const NodeId row : children(headerOf(table))) {
        if (!isMatrixRow(row))
            continue;
        ++size.rows;
        const std::string id = titleOf(row);
        size.columns = static_cast<int>(std::count(id.begin(), id.end(), ',')) + 1;
    }
    return size;
}

RowMatrix zeroRowMatrix(int rows, int columns)
{
    return RowMatrix(static_cast<std::size_t>(rows) + 1, std::vector<double>(static_cast<std::size_t>(columns) + 1));
}

RowMatrix readMatrix(NodeId table)
{
    const MatrixSize size = matDims(table);
    RowMatrix matrix = zeroRowMatrix(size.rows, size.columns);
    if (size.rows == 0)
        return matrix;
    int i = 0;
    PaintPause pause;
    for (const NodeId row : children(headerOf(table))) {
        if (!isMatrixRow(row))
            continue;
        pause.tick();
        ++i;
        int j = 0;
        const std::string id = titleOf(row);
        for (const std::string_view field : split(id, ',')) {
            if (++j > size.columns)
                break;
            matrix[i][j] = leadingDouble(field);
        }
    }
    return matrix;
}

NodeId writeMatrix(const RowMatrix& matrix, int firstRow, int firstColumn, int lastRow, int lastColumn)
{
    const NodeId table = newTable(lastRow - firstRow + 1, lastColumn - firstColumn + 1);
    RowWriter writer(table);
    for (int i = firstRow; i <= lastRow; ++i) {
        std::string text;
        for (int j = firstColumn; j <= lastColumn; ++j)
            text.append(j == firstColumn ? "" : ",").append(fmtNumber(matrix[i][j]));
        writer.add(text);
    }
    return table;
}

NodeId writeMatrix(const RowMatrix& matrix)
{
    const int rows = static_cast<int>(matrix.size()) - 1;
    const int columns = rows > 0 ? static_cast<int>(matrix[1].size()) - 1 : 0;
    return writeMatrix(matrix, 1, 1, rows, columns);
}

std::string matrixText(NodeId table)
{
    const RowMatrix matrix = readMatrix(table);
    std::string text = "[";
    for (std::size_t i = 1; i < matrix.size(); ++i)
        for (std::size_t j = 1; j < matrix[i].size(); ++j)
            text.append(j > 1 ? "," : i > 1 ? ";" : "").append(fmtNumber(matrix[i][j]));
    return text + "]";
}

NodeId copyTable(NodeId table)
{
    const NodeId header = headerOf(table);
    const NodeId copy = newNode();
    insertNamed(lineOf(header), copy, RelCode::FirstChild);
    RowWriter writer(copy);
    for (const NodeId row : children(header))
        if (isMatrixRow(row))
            writer.add(titleOf(row));
    return copy;
}

NodeId matFill(int rows, int columns, std::string_view fill, std::string_view title)
{
    if (columns == 0)
        columns = rows;
    const std::string entry(fill.empty() ? "0" : fill);
    const NodeId table = newTable(rows, columns, title);
    RowWriter writer(table);
    std::string text = entry;
    for (int j = 1; j < columns; ++j)
        text.append(",").append(entry);
    for (int i = 0; i < rows; ++i)
        writer.add(text);
    return table;
}

NodeId matIdentity(int n)
{
    RowMatrix identity = zeroRowMatrix(n, n);
    for (int i = 1; i <= n; ++i)
        identity[i][i] = 1;
    return writeMatrix(identity);
}

NodeId matTranspose(NodeId table)
{
    const MatrixSize size = matDims(table);
    const RowMatrix a = readMatrix(table);
    RowMatrix transposed = zeroRowMatrix(size.columns, size.rows);
    for (int i = 1; i <= size.rows; ++i)
        for (int j = 1; j <= size.columns; ++j)
            transposed[j][i] = a[i][j];
    return writeMatrix(transposed);
}

double applyEntryOp(EntryOp op, double left, double right)
{
    switch (op) {
    case EntryOp::Add:
        return left + right;
    case EntryOp::Subtract:
        return left - right;
    case EntryOp::Multiply:
        return left * right;
    case EntryOp::Divide:
        return left / right;
    case EntryOp::Power:
        return std::pow(left, right);
    }
    return 0;
}

bool dividesByZero(EntryOp op, double left, double right)
{
    return (op == EntryOp::Divide && right == 0) || (op == EntryOp::Power && left == 0 && right < 0);
}

NodeId combineMatrices(NodeId left, NodeId right, const EntryRule& rule)
{
    RowMatrix p = readMatrix(left);
    const RowMatrix q = readMatrix(right);
    PaintPause pause;
    for (std::size_t i = 1; i < p.size() && i < q.size(); ++i) {
        pause.tick();
        for (std::size_t j = 1; j < p[i].size() && j < q[i].size(); ++j) {
            const std::optional<double> entry = rule(p[i][j], q[i][j]);
            if (!entry)
                return noNode;
            p[i][j] = *entry;
        }
    }
    return writeMatrix(p);
}

NodeId combineWithNumber(NodeId table, double number, bool numberFirst, const EntryRule& rule)
{
    RowMatrix p = readMatrix(table);
    PaintPause pause;
    for (std::size_t i = 1; i < p.size(); ++i) {
        pause.tick();
        for (std::size_t j = 1; j < p[i].size(); ++j) {
            const std::optional<double> entry = numberFirst ? rule(number, p[i][j]) : rule(p[i][j], number);
            if (!entry)
                return noNode;
            p[i][j] = *entry;
        }
    }
    return writeMatrix(p);
}

NodeId matProduct(NodeId left, NodeId right)
{
    const MatrixSize ps = matDims(left);
    const MatrixSize qs = matDims(right);
    const RowMatrix p = readMatrix(left);
    const RowMatrix q = readMatrix(right);
    RowMatrix product = zeroRowMatrix(ps.rows, qs.columns);
    // Row by row of q, which is how its entries lie in memory; each entry still adds its terms in the order of k.
    PaintPause pause;
    for (int i = 1; i <= ps.rows; ++i) {
        pause.tick();
        for (int k = 1; k <= ps.columns && k <= qs.rows; ++k)
            for (int j = 1; j <= qs.columns; ++j)
                product[i][j] += p[i][k] * q[k][j];
    }
    return writeMatrix(product);
}

bool refusesWork(std::string_view process, double multiplications)
{
    constexpr double mostMultiplications = 5e8;
    if (multiplications <= mostMultiplications)
        return false;
    printOutf("!%s would take %.2g multiplications, and one step of the calculator takes at most %.0e.\n", process,
              multiplications, mostMultiplications);
    return true;
}

NodeId matConcat(NodeId left, NodeId right)
{
    const MatrixSize ps = matDims(left);
    const MatrixSize qs = matDims(right);
    const RowMatrix p = readMatrix(left);
    const RowMatrix q = readMatrix(right);
    RowMatrix joined = zeroRowMatrix(ps.rows, ps.columns + qs.columns);
    for (int i = 1; i <= ps.rows; ++i) {
        for (int j = 1; j <= ps.columns; ++j)
            joined[i][j] = p[i][j];
        for (int j = 1; j <= qs.columns && i <= qs.rows; ++j)
            joined[i][ps.columns + j] = q[i][j];
    }
    return writeMatrix(joined);
}

NodeId matSolve(NodeId a, NodeId b)
{
    const int n = matDims(a).columns;
    RowMatrix matrix = readMatrix(a);
    const RowMatrix vector = readMatrix(b);
    RowMatrix work = zeroRowMatrix(n, 3);
    for (int i = 1; i <= n && i < std::ssize(vector); ++i)
        work[i][3] = vector[i][1];
    if (refuseNonFinite(matrix) || refuseNonFinite(work))
        return noNode;
    if (!invertible(Elimination(a)))
        return noNode;
    if (qrDecompose(matrix, n, work)) {
        reportSingular();
        return noNode;
    }
    qrSolve(matrix, n, work);
    return writeMatrix(work, 1, 3, n, 3);
}

NodeId matInverse(NodeId table)
{
    const auto elimination = invertible(Elimination(table));
    if (!elimination)
        return noNode;
    const int n = elimination->n;
    return writeMatrix(elimination->m, 1, n + 1, n, 2 * n);
}

std::pair<NodeId, NodeId> matEchelon(NodeId table)
{
    const Elimination elimination(table);
    if (!invertible(elimination))
        return {noNode, noNode};
    const int n = elimination.n;
    return {writeMatrix(columnsOf(elimination.m, n, 1, n)), writeMatrix(columnsOf(elimination.m, n, n + 1, 2 * n))};
}

std::optional<double> matDeterminant(NodeId table)
{
    const Elimination elimination(table);
    // numpy gives nan for these, where the product of the pivots gave an infinity as if it were the determinant
    if (!elimination.finite) {
        printOut("!Matrix entries must be finite numbers.\n");
        return std::nullopt;
    }
    double product = elimination.exchanges % 2 == 0 ? 1 : -1;
    double exponent = 0; // of ten, summed over the pivots, which a large matrix takes past the range of numbers
    for (int p = 1; p <= elimination.n; ++p) {
        product *= elimination.m[p][p];
        exponent += std::log10(std::fabs(elimination.m[p][p]));
    }
    if ((std::isinf(product) || product == 0) && std::isfinite(exponent)) {
        double whole = std::floor(exponent);
        double leading = std::pow(10.0, exponent - whole);
        if (leading >= 9.995) { // shown with three digits, it is the next power of ten
            leading = 1;
            whole += 1;
        }
        const std::string about = fmt::format("{}{:.3g}e{:+.0f}", std::signbit(product) ? "-" : "", leading, whole);
        printOut(
            product == 0
                ? fmt::format("!The determinant is about {}, too close to 0 for a number: it is taken as 0.\n", about)
                : fmt::format("!The determinant is about {}, beyond the range of numbers: it is taken as {}.\n", about,
                              fmtNumber(product)));
    }
    return product;
}

namespace {

/// The eigenvalues of the table in the order that eig lists them, 1-based, n by 2: real and imaginary parts.
std::optional<RowMatrix> eigenvaluesOf(NodeId table)
{
    const int n = matDims(table).columns;
    RowMatrix a = readMatrix(table);
    if (refuseNonFinite(a))
        return std::nullopt;
    const int exponent = scaleNearOne(a);
    balanceMatrix(a, n);
    PaintPause pause;
    toHessenberg(a, n, &pause);
    for (int i = 2; i <= n; ++i)
        for (int j = 1; j <= i - 2; ++j)
            a[i][j] = 0;
    RowMatrix values = zeroRowMatrix(n, 2);
    if (!eigenQR(a, n, values, &pause))
        return std::nullopt;
    for (int i = 1; i <= n; ++i)
        for (const int part : {1, 2})
            values[i][part] = std::ldexp(values[i][part], exponent);
    return values;
}

/// Puts the eigenvectors in the order of `values` (eig's, 1-based), so that column j of vec belongs to row j of eig:
/// the two routines find the same values in different orders. A complex pair of values takes two columns, the real
/// and the imaginary part of the first value's vector; the second value's is its conjugate.
RowMatrix vectorsInOrderOf(const RowMatrix& values, const EigenSystem& system, int n)
{
    using Complex = std::complex<double>;
    // Each value of the system with its vector, a pair's second value with the conjugate of the first's.
    std::vector<Complex> found(n);
    std::vector<std::vector<Complex>> vectorOf(n, std::vector<Complex>(n));
    for (int k = 0; k < n; ++k) {
        found[k] = {system.re[k], system.im[k]};
        const bool paired = system.im[k] != 0 && k + 1 < n;
        for (int i = 0; i < n; ++i) {
            vectorOf[k][i] = paired ? Complex(system.vectors[i][k], system.vectors[i][k + 1]) : system.vectors[i][k];
            if (paired)
                vectorOf[k + 1][i] = std::conj(vectorOf[k][i]);
        }
        if (paired) {
            ++k;
            found[k] = {system.re[k], system.im[k]};
        }
    }
    std::vector<bool> taken(n);
    const auto nearest = [&](Complex wanted) {
        int best = -1;
        for (int k = 0; k < n; ++k)
            if (!taken[k] && (best < 0 || std::abs(found[k] - wanted) < std::abs(found[best] - wanted)))
                best = k;
        taken[best] = true;
        return best;
    };
    RowMatrix vectors = zeroRowMatrix(n, n);
    for (int j = 1; j <= n; ++j) {
        const Complex wanted(values[j][1], values[j][2]);
        const std::vector<Complex>& v = vectorOf[nearest(wanted)];
        const bool paired = wanted.imag() != 0 && j < n;
        for (int i = 0; i < n; ++i) {
            vectors[i + 1][j] = v[i].real();
            if (paired)
                vectors[i + 1][j + 1] = v[i].imag();
        }
        if (paired) {
            ++j;
            nearest({values[j][1], values[j][2]});
        }
    }
    return vectors;
}

} // namespace

NodeId matEigenvalues(NodeId table)
{
    const std::optional<RowMatrix> values = eigenvaluesOf(table);
    return values ? writeMatrix(*values) : noNode;
}

std::pair<NodeId, NodeId> matEigenvectors(NodeId table)
{
    const int n = matDims(table).columns;
    const RowMatrix oneBased = readMatrix(table);
    if (refuseNonFinite(oneBased))
        return {noNode, noNode};
    RowMatrix a(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a[i][j] = oneBased[i + 1][j + 1];
    const int exponent = scaleNearOne(a);
    EigenSystem system;
    if (const int code = eigenGeneral(std::move(a), n, system); code == eigenOfZeroMatrix) {
        // its eigenvalues are 0, and numpy takes the unit vectors as its eigenvectors
        system.re.assign(n, 0);
        system.im.assign(n, 0);
        system.vectors = RowMatrix(n, std::vector<double>(n));
        for (int i = 0; i < n; ++i)
            system.vectors[i][i] = 1;
    } else if (code != 0) {
        printOut("!Unable to close on a result.\n");
        return {noNode, noNode};
    }
    const std::optional<RowMatrix> listed = eigenvaluesOf(table);
    if (!listed)
        return {noNode, noNode};
    RowMatrix values = zeroRowMatrix(2, n);
    for (int j = 1; j <= n; ++j)
        for (const int part : {1, 2})
            values[part][j] = (*listed)[j][part];
    for (int i = 0; i < n; ++i) {
        system.re[i] = std::ldexp(system.re[i], exponent);
        system.im[i] = std::ldexp(system.im[i], exponent);
    }
    const RowMatrix vectors = vectorsInOrderOf(*listed, system, n);
    return {writeMatrix(vectors), writeMatrix(values)};
}

ParsedMatrix parseMatrixText(std::string_view text)
{
    ParsedMatrix parsed;
    const std::size_t start = text.find('[');
    if (start == std::string_view::npos)
        return parsed;
    text.remove_prefix(start + 1);
    int row = 0;
    int column = 0;
    const auto put = [&parsed](int i, int j, double value) {
        if (std::ssize(parsed.values) <= i)
            parsed.values.resize(i + 1);
        if (std::ssize(parsed.values[i]) <= j)
            parsed.values[i].resize(j + 1);
        parsed.values[i][j] = value;
    };
    while (!text.empty()) {
        if (const std::size_t length = numberLength(text); length > 0) {
            put(row, column++, leadingDouble(text.substr(0, length)));
            text.remove_prefix(length);
            continue;
        }
        if (text.front() == '[') {
            if (column != 0)
                ++row;
            column = 0;
        }
        text.remove_prefix(1);
    }
    parsed.rows = row + 1;
    parsed.lastColumns = column;
    return parsed;
}

std::vector<double> parseNumbers(std::string_view text)
{
    std::vector<double> numbers;
    while (!text.empty()) {
        const std::size_t length = numberLength(text);
        numbers.push_back(leadingDouble(text.substr(0, length)));
        text.remove_prefix(std::max<std::size_t>(length, 1));
        if (length == 0)
            numbers.pop_back();
    }
    return numbers;
}

} // namespace tavrik
