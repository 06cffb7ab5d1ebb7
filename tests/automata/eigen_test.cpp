#include "automata/calculator_test.h"
#include "automata/complex_numbers.h"
#include "automata/eigen.h"

#include <QProcess>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <random>

namespace tavrik::test {
namespace {

using Complex = std::complex<double>;
using Dense = std::vector<std::vector<double>>; ///< 0-based

struct Sample {
    std::string name;
    Dense a;
};

Dense hilbert(int n)
{
    Dense a(n, std::vector<double>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a[i][j] = 1.0 / (i + j + 1);
    return a;
}

std::vector<Sample> samples()
{
    std::mt19937_64 random(2026);
    std::normal_distribution<double> normal;
    std::vector<Sample> list;
    for (const int n : {2, 3, 5, 8, 12}) {
        Dense a(n, std::vector<double>(n));
        for (auto& row : a)
            for (double& entry : row)
                entry = normal(random);
        list.push_back({"random " + std::to_string(n), a});
    }
    list.push_back({"hilbert 6", hilbert(6)});
    list.push_back({"hilbert 9", hilbert(9)});
    list.push_back({"tiny", {{2e-8, 1e-8, 1e-8}, {1e-8, 2e-8, 1e-8}, {1e-8, 1e-8, 2e-8}}});
    list.push_back({"graded", {{1e6, 1, 0}, {1, 2, 1e-3}, {0, 1e-3, 1e-4}}});
    list.push_back({"rotation", {{0, -1}, {1, 0}}});
    list.push_back({"companion", {{0, 0, 0, -24}, {1, 0, 0, 50}, {0, 1, 0, -35}, {0, 0, 1, 10}}});
    list.push_back({"near singular", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9.000001}}});
    list.push_back({"upper", {{1, 5, 7}, {0, 2, 3}, {0, 0, 4}}});
    return list;
}

std::string pythonList(const Dense& a)
{
    std::string text = "[";
    for (const auto& row : a) {
        text += "[";
        for (const double entry : row)
            text += fmt::format("{},", entry);
        text += "],";
    }
    return text + "]";
}

/// What numpy makes of each sample: the determinant, the inverse, the solution for b = 1, 2, ..., and the
/// eigenvalues (real parts, then imaginary parts), one line each.
std::vector<std::vector<double>> numpyResults(const std::vector<Sample>& list)
{
    std::string script = "import numpy as np\nfor a in [";
    for (const Sample& sample : list)
        script += pythonList(sample.a) + ",";
    script += "]:\n"
              "    a = np.array(a)\n"
              "    b = np.arange(1.0, len(a) + 1)\n"
              "    e = np.linalg.eigvals(a)\n"
              "    for v in (np.linalg.det(a), np.linalg.inv(a), np.linalg.solve(a, b), e.real, e.imag):\n"
              "        print(' '.join(repr(float(x)) for x in np.ravel(v)))\n";
    QProcess python;
    python.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                 {"-c", QString::fromStdString(script)});
    EXPECT_TRUE(python.waitForFinished(60000));
    std::vector<std::vector<double>> lines;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            lines.push_back(parseNumbers(line.toStdString()));
    EXPECT_EQ(lines.size(), 5 * list.size()) << python.readAllStandardError().toStdString();
    return lines;
}

NodeId tableOf(const Dense& a)
{
    RowMatrix m = zeroRowMatrix(static_cast<int>(a.size()), static_cast<int>(a.size()));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < a.size(); ++j)
            m[i + 1][j + 1] = a[i][j];
    return writeMatrix(m);
}

std::vector<double> entries(NodeId table)
{
    std::vector<double> flat;
    const RowMatrix m = readMatrix(table);
    for (std::size_t i = 1; i < m.size(); ++i)
        flat.insert(flat.end(), m[i].begin() + 1, m[i].end());
    return flat;
}

double largest(const std::vector<double>& values)
{
    double size = 0;
    for (const double v : values)
        size = std::max(size, std::fabs(v));
    return size;
}

double condition(const Dense& a, const std::vector<double>& inverse)
{
    double norm = 0;
    for (const auto& row : a)
        for (const double v : row)
            norm = std::max(norm, std::fabs(v));
    return norm * largest(inverse) * static_cast<double>(a.size() * a.size());
}

void expectClose(const std::vector<double>& got, const std::vector<double>& want, double tolerance,
                 const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    const double scale = std::max(largest(want), 1e-300);
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_LE(std::fabs(got[i] - want[i]), tolerance * scale) << what << " entry " << i;
}

/// Pairs each value with the nearest one of the other list.
void expectSameValues(std::vector<Complex> got, std::vector<Complex> want, double tolerance, const std::string& what)
{
    ASSERT_EQ(got.size(), want.size()) << what;
    double scale = 1e-300;
    for (const Complex v : want)
        scale = std::max(scale, std::abs(v));
    for (const Complex v : want) {
        const auto nearest = std::min_element(got.begin(), got.end(),
                                              [v](Complex x, Complex y) { return std::abs(x - v) < std::abs(y - v); });
        EXPECT_LE(std::abs(*nearest - v), tolerance * scale) << what << " value " << v;
        got.erase(nearest);
    }
}

using Numerics = CalculatorTest;

TEST_F(Numerics, AgreeWithNumpyOnRandomAndIllConditionedMatrices)
{
    const std::vector<Sample> list = samples();
    const auto results = numpyResults(list);
    ASSERT_EQ(results.size(), 5 * list.size());
    for (std::size_t s = 0; s < list.size(); ++s) {
        const Sample& sample = list[s];
        const auto& want = [&](int k) -> const std::vector<double>& { return results[5 * s + k]; };
        const NodeId a = tableOf(sample.a);
        const int n = static_cast<int>(sample.a.size());
        // Errors grow with the condition number; the bound keeps that and a margin.
        const double tolerance = 1e-12 * std::max(1.0, condition(sample.a, want(1)));

        EXPECT_NEAR(matDeterminant(a).value_or(NAN), want(0)[0],
                    tolerance * std::max(1.0, std::fabs(want(0)[0])) + 1e-300)
            << sample.name;
        expectClose(entries(matInverse(a)), want(1), tolerance, sample.name + " inverse");

        RowMatrix b = zeroRowMatrix(n, 1);
        for (int i = 1; i <= n; ++i)
            b[i][1] = i;
        expectClose(entries(matSolve(a, writeMatrix(b))), want(2), tolerance, sample.name + " solve");

        std::vector<Complex> wanted;
        for (int i = 0; i < n; ++i)
            wanted.emplace_back(want(3)[i], want(4)[i]);
        const std::vector<double> table = entries(matEigenvalues(a));
        std::vector<Complex> found;
        for (int i = 0; i < n; ++i)
            found.emplace_back(table[2 * i], table[2 * i + 1]);
        // Eigenvalues of a matrix that is far from normal move by about the square root of rounding.
        const double eigenTolerance = sample.name == "companion" || sample.name == "graded" ? 1e-7 : 1e-9;
        expectSameValues(found, wanted, eigenTolerance, sample.name + " eigenvalues");

        const auto [vectors, values] = matEigenvectors(a);
        ASSERT_NE(vectors, 0u) << sample.name;
        const std::vector<double> v = entries(values);
        std::vector<Complex> general;
        for (int i = 0; i < n; ++i)
            general.emplace_back(v[i], v[n + i]);
        expectSameValues(general, wanted, eigenTolerance, sample.name + " eigenvectors' values");

        // Each vector, or pair of columns for a complex pair, solves A v = lambda v.
        const RowMatrix z = readMatrix(vectors);
        for (int j = 1; j <= n; ++j) {
            const Complex lambda = general[j - 1];
            const bool pairedWithNext = lambda.imag() != 0 && j < n && general[j] == std::conj(lambda);
            const bool pairedWithPrevious = lambda.imag() != 0 && j > 1 && general[j - 2] == std::conj(lambda);
            std::vector<Complex> x(n);
            for (int i = 1; i <= n; ++i) {
                if (pairedWithNext)
                    x[i - 1] = {z[i][j], z[i][j + 1]};
                else if (pairedWithPrevious)
                    x[i - 1] = {z[i][j - 1], -z[i][j]};
                else
                    x[i - 1] = z[i][j];
            }
            double residual = 0, size = 0, norm = 0;
            for (int i = 0; i < n; ++i) {
                Complex ax = 0;
                for (int k = 0; k < n; ++k) {
                    ax += sample.a[i][k] * x[k];
                    norm = std::max(norm, std::fabs(sample.a[i][k]));
                }
                residual = std::max(residual, std::abs(ax - lambda * x[i]));
                size = std::max(size, std::abs(x[i]));
            }
            EXPECT_LE(residual, 1e-10 * n * norm * size) << sample.name << " vector " << j;
        }
    }
}

/// Matrices of every kind and of sizes up to 100, made by numpy with what numpy and scipy compute of them, each
/// matrix as a block of lines: its kind and size, A, B, b, then det, inv, lu's echelon form U and transformed identity
/// L^-1 P, the solution of A x = b, the eigenvalues' real and imaginary parts, A B, A' and A .* B.
constexpr std::string_view matrixKinds = R"(import numpy as np, scipy.linalg as sl
rng = np.random.default_rng(20261229)
def show(v):
    print(' '.join(repr(float(x)) for x in np.ravel(v)))
for n in (1, 2, 3, 4, 5, 6, 8, 10, 13, 16, 20, 25, 32, 40, 50, 64, 80, 100):
    for kind in ('well-conditioned', 'diagonally dominant', 'random integer', 'near-singular'):
        if kind == 'near-singular' and n == 1:
            continue
        while True:
            if kind == 'well-conditioned':
                a = rng.standard_normal((n, n))
            elif kind == 'diagonally dominant':
                a = rng.uniform(-1, 1, (n, n)) + np.diag(rng.choice([-1, 1], n) * (n + 1.0))
            elif kind == 'random integer':
                a = rng.integers(-10, 11, (n, n)).astype(float)
            else:
                u, _ = np.linalg.qr(rng.standard_normal((n, n)))
                v, _ = np.linalg.qr(rng.standard_normal((n, n)))
                s = np.logspace(0, -15, n)
                a = u @ np.diag(s) @ v.T
            if kind == 'near-singular' or np.linalg.cond(a, 1) < 1e8:
                break
        b = rng.integers(-10, 11, (n, n)).astype(float)
        x = np.arange(1.0, n + 1)
        print(kind, n)
        for m in (a, b, x):
            show(m)
        p, l, u = sl.lu(a)
        e = np.linalg.eigvals(a)
        for m in (np.linalg.det(a), np.linalg.inv(a), u, np.linalg.inv(l) @ p.T, np.linalg.solve(a, x), e.real,
                  e.imag, a @ b, a.T, a * b):
            show(m)
)";

/// The largest error of each function on matrices of one size: |found - numpy's| over the largest of numpy's.
struct WorstErrors {
    std::map<std::pair<std::string, int>, double> of;
    void note(const std::string& function, int n, double error)
    {
        double& worst = of[{function, n}];
        worst = std::max(worst, error);
    }
};

double relativeError(const std::vector<double>& got, const std::vector<double>& want)
{
    if (got.size() != want.size())
        return INFINITY;
    double difference = 0;
    for (std::size_t i = 0; i < got.size(); ++i)
        difference = std::max(difference, std::isfinite(got[i]) ? std::fabs(got[i] - want[i]) : INFINITY);
    return difference / std::max(largest(want), 1e-300);
}

/// Pairs each value with the nearest one found; the largest distance over the largest value.
double eigenvalueError(std::vector<Complex> got, const std::vector<Complex>& want)
{
    if (got.size() != want.size())
        return INFINITY;
    double scale = 1e-300;
    double error = 0;
    for (const Complex v : want)
        scale = std::max(scale, std::abs(v));
    for (const Complex v : want) {
        const auto nearest = std::min_element(got.begin(), got.end(),
                                              [v](Complex x, Complex y) { return std::abs(x - v) < std::abs(y - v); });
        error = std::max(error, std::abs(*nearest - v));
        got.erase(nearest);
    }
    return error / scale;
}

NodeId tableOf(const std::vector<double>& flat, int rows, int columns)
{
    RowMatrix m = zeroRowMatrix(rows, columns);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            m[i + 1][j + 1] = flat[static_cast<std::size_t>(i * columns + j)];
    return writeMatrix(m);
}

TEST_F(Numerics, AgreeWithNumpyOnMatricesOfEverySizeAndKind)
{
    QProcess python;
    python.start(QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3",
                 {"-c", QString::fromUtf8(matrixKinds.data(), static_cast<qsizetype>(matrixKinds.size()))});
    ASSERT_TRUE(python.waitForFinished(120000));
    const QList<QByteArray> lines = python.readAllStandardOutput().split('\n');
    ASSERT_GT(lines.size(), 14 * 60) << python.readAllStandardError().toStdString();
    WorstErrors worst;
    int matrices = 0;
    for (qsizetype at = 0; at + 13 < lines.size(); at += 14) {
        const std::string heading = lines[at].toStdString();
        const std::size_t blank = heading.rfind(' ');
        const std::string kind = heading.substr(0, blank);
        const int n = std::stoi(heading.substr(blank + 1));
        std::vector<std::vector<double>> v;
        for (int k = 1; k < 14; ++k)
            v.push_back(parseNumbers(lines[at + k].toStdString()));
        const NodeId a = tableOf(v[0], n, n);
        const NodeId b = tableOf(v[1], n, n);
        const NodeId x = tableOf(v[2], n, 1);
        const std::string what = kind + " " + std::to_string(n);
        ++matrices;

        shell_.errors.clear();
        const NodeId inverse = matInverse(a);
        const auto [echelon, transformed] = matEchelon(a);
        const NodeId solution = matSolve(a, x);
        if (kind == "near-singular") {
            // the smallest singular value is 1e-15 of the largest: the numbers with a warning, or the message
            EXPECT_THAT(shell_.errors, testing::AnyOf(testing::HasSubstr("Matrix is close to singular"),
                                                      testing::HasSubstr("Singular: can not resolve.")))
                << what;
            continue;
        }
        EXPECT_EQ(shell_.errors, "") << what;
        const double det = matDeterminant(a).value_or(NAN);
        worst.note("det", n, std::fabs(det - v[3][0]) / std::fabs(v[3][0]));
        worst.note("inv", n, relativeError(entries(inverse), v[4]));
        worst.note("lu U", n, relativeError(entries(echelon), v[5]));
        worst.note("lu L^-1 P", n, relativeError(entries(transformed), v[6]));
        worst.note("solve", n, relativeError(entries(solution), v[7]));
        std::vector<Complex> wanted;
        for (int i = 0; i < n; ++i)
            wanted.emplace_back(v[8][i], v[9][i]);
        const std::vector<double> table = entries(matEigenvalues(a));
        std::vector<Complex> found;
        for (std::size_t i = 0; i + 1 < table.size(); i += 2)
            found.emplace_back(table[i], table[i + 1]);
        worst.note("eig", n, eigenvalueError(found, wanted));
        worst.note("A*B", n, relativeError(entries(matProduct(a, b)), v[10]));
        worst.note("A'", n, relativeError(entries(matTranspose(a)), v[11]));
        worst.note("A.*B", n,
                   relativeError(entries(combineMatrices(
                                     a, b, [](double left, double right) { return std::optional(left * right); })),
                                 v[12]));
    }
    EXPECT_EQ(matrices, 18 * 4 - 1);
    std::string report = "largest relative error against numpy\n";
    for (const auto& [key, error] : worst.of) {
        EXPECT_LT(error, 1e-10) << key.first << " of " << key.second;
        report += fmt::format("{:>10} {:>4}: {:.2e}\n", key.first, key.second, error);
    }
    std::printf("%s", report.c_str());
}

TEST_F(Numerics, SmallExamplesOfEachRoutine)
{
    // A diagonal matrix keeps its diagonal; a rotation gives a pair, the negative imaginary part above.
    RowMatrix diagonal = zeroRowMatrix(3, 3);
    diagonal[1][1] = 3, diagonal[2][2] = -1, diagonal[3][3] = 7;
    RowMatrix values = zeroRowMatrix(3, 2);
    RowMatrix h = diagonal;
    ASSERT_TRUE(eigenQR(h, 3, values));
    EXPECT_THAT(entries(writeMatrix(values)), testing::ElementsAre(3, 0, -1, 0, 7, 0));
    RowMatrix rotation = zeroRowMatrix(2, 2);
    rotation[1][2] = -1, rotation[2][1] = 1;
    values = zeroRowMatrix(2, 2);
    ASSERT_TRUE(eigenQR(rotation, 2, values));
    EXPECT_THAT(entries(writeMatrix(values)), testing::ElementsAre(0, -1, 0, 1));

    EigenSystem single;
    EXPECT_EQ(eigenGeneral({{5}}, 1, single), 0);
    EXPECT_THAT(single.re, testing::ElementsAre(5));
    EXPECT_EQ(single.vectors, RowMatrix({{1}}));
    EXPECT_EQ(eigenGeneral({{0, 0}, {0, 0}}, 2, single), 499);

    // A zero column, and rank one, are singular; so is a matrix of infinities refused.
    RowMatrix work = zeroRowMatrix(2, 3);
    RowMatrix zeroColumn = zeroRowMatrix(2, 2);
    zeroColumn[1][2] = 1, zeroColumn[2][2] = 1;
    EXPECT_TRUE(qrDecompose(zeroColumn, 2, work));
    RowMatrix rankOne = zeroRowMatrix(2, 2);
    rankOne[1][1] = 1, rankOne[1][2] = 2, rankOne[2][1] = 2, rankOne[2][2] = 4;
    EXPECT_TRUE(qrDecompose(rankOne, 2, work));
    RowMatrix infinite = zeroRowMatrix(2, 2);
    infinite[1][1] = INFINITY, infinite[2][2] = 1;
    EXPECT_EQ(matEigenvalues(writeMatrix(infinite)), 0u);
    EXPECT_THAT(shell_.errors, testing::HasSubstr("Matrix entries must be finite numbers."));
}

} // namespace
} // namespace tavrik::test
