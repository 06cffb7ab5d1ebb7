// Balancing, Hessenberg reduction and Francis double-shift QR in the form known from EISPACK, and Householder QR
// for linear systems.

#include "automata/eigen.h"

#include "automata/complex_numbers.h"
#include "elements/messages.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace tavrik {
namespace {

constexpr int maxEigenIterations = 30;
// Every tenth sweep for one root takes an exceptional shift, made of the entries that decide convergence.
constexpr int exceptionalShiftEvery = 10;
constexpr double shiftWeight = 0.75;
constexpr double shiftProduct = -0.4375;
constexpr double balanceGain = 0.95;

/// The magnitude of a with the sign of b.
double sign(double a, double b)
{
    return b >= 0 ? std::fabs(a) : -std::fabs(a);
}

} // namespace

double balanceFactor(const RowMatrix& a, int k, int first, int last, double radix)
{
    double c = 0;
    double r = 0;
    for (int j = first; j <= last; ++j) {
        if (j != k) {
            c += std::fabs(a[j][k]);
            r += std::fabs(a[k][j]);
        }
    }
    if (c == 0 || r == 0)
        return 1;
    const double sum = c + r;
    double f = 1;
    while (c < r / radix) {
        f *= radix;
        c *= radix * radix;
    }
    while (c > r * radix) {
        f /= radix;
        c /= radix * radix;
    }
    return (c + r) / f < balanceGain * sum ? f : 1;
}

void balanceMatrix(RowMatrix& a, int n)
{
    constexpr double radix = 2;
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 1; i <= n; ++i) {
            const double f = balanceFactor(a, i, 1, n, radix);
            if (f == 1)
                continue;
            changed = true;
            for (int j = 1; j <= n; ++j) {
                a[i][j] /= f;
                a[j][i] *= f;
            }
        }
    }
}

void toHessenberg(RowMatrix& a, int n, PaintPause* pause)
{
    for (int m = 2; m < n; ++m) {
        if (pause)
            pause->tick();
        double x = 0;
        int pivot = m;
        for (int j = m; j <= n; ++j) {
            if (std::fabs(a[j][m - 1]) > std::fabs(x)) {
                x = a[j][m - 1];
                pivot = j;
            }
        }
        if (pivot != m) {
            for (int j = m - 1; j <= n; ++j)
                std::swap(a[pivot][j], a[m][j]);
            for (int j = 1; j <= n; ++j)
                std::swap(a[j][pivot], a[j][m]);
        }
        if (x == 0)
            continue;
        for (int i = m + 1; i <= n; ++i) {
            double y = a[i][m - 1];
            if (y == 0)
                continue;
            y /= x;
            a[i][m - 1] = y;
            for (int j = m; j <= n; ++j)
                a[i][j] -= y * a[m][j];
            for (int j = 1; j <= n; ++j)
                a[j][m] += y * a[j][i];
        }
    }
}

namespace {

struct SweepStart {
    int m;          ///< the row where the sweep starts
    double p, q, r; ///< the first column of the doubly shifted matrix, scaled
};
/// Where a double-shift sweep works: the active rows from l to last, the sweep starting at row m; it updates rows up
/// to column rowEnd and columns from row columnStart.
struct SweepBounds {
    int l, m, last, rowEnd, columnStart;
};
/// Half the difference p = (y - x) / 2 of the diagonal of a trailing block [[y, upper], [lower, x]], and z, the square
/// root of the magnitude of its discriminant p² + upper lower: a negative one gives the pair x + p ± i z. Where those
/// squares leave the range of doubles, the parts are scaled by the largest of them first.
struct BlockRoots {
    double p;
    double z;
    bool real; ///< the discriminant is not negative
    /// upper lower / z, also where the product alone would leave the range; z must not be 0.
    static double product(double upper, double lower, double z)
    {
        const double w = upper * lower;
        return w == 0 || std::isnormal(w) ? w / z : lower / z * upper;
    }
};

BlockRoots blockRoots(double y, double x, double upper, double lower)
{
    const double p = y / 2 - x / 2;
    const double offDiagonal = std::sqrt(std::fabs(upper)) * std::sqrt(std::fabs(lower));
    const double scale = std::max(std::fabs(p), offDiagonal);
    const double product = upper * lower;
    // Where the squares stay in range, the discriminant is taken as it stands.
    if (scale == 0 || !std::isfinite(scale) ||
        (std::isnormal(scale * scale) && (product == 0 || std::isnormal(product)))) {
        const double q = p * p + product;
        return {p, std::sqrt(std::fabs(q)), q >= 0};
    }
    const double scaledRoot = offDiagonal / scale;
    const double scaledProduct = (upper < 0) != (lower < 0) ? -scaledRoot * scaledRoot : scaledRoot * scaledRoot;
    const double q = (p / scale) * (p / scale) + scaledProduct;
    return {p, scale * std::sqrt(std::fabs(q)), q >= 0};
}

/// Searches up from row last - 2 to l for two consecutive subdiagonal entries small enough to start a sweep there;
/// x, y and w give the shifts. A tolerance of 0 means "too small to change the sum".
SweepStart findSweepStart(const RowMatrix& a, int l, int last, double x, double y, double w, double tolerance)
{
    SweepStart start{last - 2, 0, 0, 0};
    for (int& m = start.m; m >= l; --m) {
        const double z = a[m][m];
        const double r = x - z;
        const double s = y - z;
        start.p = (r * s - w) / a[m + 1][m] + a[m][m + 1];
        start.q = a[m + 1][m + 1] - z - r - s;
        start.r = a[m + 2][m + 1];
        const double scale = std::fabs(start.p) + std::fabs(start.q) + std::fabs(start.r);
        start.p /= scale;
        start.q /= scale;
        start.r /= scale;
        if (m == l)
            break;
        const double u = std::fabs(a[m][m - 1]) * (std::fabs(start.q) + std::fabs(start.r));
        const double v = std::fabs(start.p) * (std::fabs(a[m - 1][m - 1]) + std::fabs(z) + std::fabs(a[m + 1][m + 1]));
        if (tolerance == 0 ? u + v == v : u <= tolerance * v)
            break;
    }
    return start;
}

/// One Francis double-shift sweep of a Hessenberg matrix, from the first column (p, q, r) of the shifted matrix,
/// scaled. The reflections go into rows low to high of `vectors` too, when there are any.
void doubleShiftSweep(RowMatrix& a, const SweepBounds& bounds, double p, double q, double r, RowMatrix* vectors,
                      int low, int high)
{
    const auto [l, m, last, rowEnd, columnStart] = bounds;
    for (int i = m + 2; i <= last; ++i) {
        a[i][i - 2] = 0;
        if (i > m + 2)
            a[i][i - 3] = 0;
    }
    // Each reflection of size three (two at the end) moves the bulge one row down.
    const auto reflect = [](double& first, double& second, double* third, double x, double y, double z, double q,
                            double r) {
        double t = x * first + y * second;
        if (third) {
            t += z * *third;
            *third -= t * r;
        }
        second -= t * q;
        first -= t;
    };
    for (int k = m; k <= last - 1; ++k) {
        const bool notLast = k != last - 1;
        double scale = 0;
        if (k != m) {
            p = a[k][k - 1];
            q = a[k + 1][k - 1];
            r = notLast ? a[k + 2][k - 1] : 0;
            scale = std::fabs(p) + std::fabs(q) + std::fabs(r);
            if (scale == 0)
                continue;
            p /= scale;
            q /= scale;
            r /= scale;
        }
        const double s = sign(std::sqrt(p * p + q * q + r * r), p);
        if (s == 0)
            continue;
        if (k != m)
            a[k][k - 1] = -s * scale;
        else if (l != m)
            a[k][k - 1] = -a[k][k - 1];
        p += s;
        const double x = p / s;
        const double y = q / s;
        const double z = r / s;
        q /= p;
        r /= p;
        for (int j = k; j <= rowEnd; ++j) {
            double t = a[k][j] + q * a[k + 1][j];
            if (notLast) {
                t += r * a[k + 2][j];
                a[k + 2][j] -= t * z;
            }
            a[k + 1][j] -= t * y;
            a[k][j] -= t * x;
        }
        for (int i = columnStart; i <= std::min(last, k + 3); ++i)
            reflect(a[i][k], a[i][k + 1], notLast ? &a[i][k + 2] : nullptr, x, y, z, q, r);
        for (int i = low; vectors && i <= high; ++i) {
            RowMatrix& v = *vectors;
            reflect(v[i][k], v[i][k + 1], notLast ? &v[i][k + 2] : nullptr, x, y, z, q, r);
        }
    }
}

/// The top row of the block that ends at row n: the row below the lowest negligible subdiagonal entry, or low.
int blockTop(RowMatrix& a, const QrIteration& how, int n)
{
    int l = n;
    for (; l > how.low; --l) {
        // In halves, so that entries near the largest double don't make every sum infinite.
        double s = std::fabs(a[l - 1][l - 1]) / 2 + std::fabs(a[l][l]) / 2;
        if (s == 0)
            s = how.emptyDiagonal;
        const double entry = std::fabs(a[l][l - 1]) / 2;
        if (how.tolerance == 0 ? entry + s == s : entry <= how.tolerance * s) {
            if (how.clearSplits)
                a[l][l - 1] = 0;
            break;
        }
    }
    return l;
}

/// The roots of the 2 x 2 block at rows n - 1 and n, with the shift put back into its diagonal.
void splitPair(RowMatrix& a, int n, double shift, QrRoots& roots)
{
    const double upper = a[n - 1][n];
    const double lower = a[n][n - 1];
    const auto [p, root, real] = blockRoots(a[n - 1][n - 1], a[n][n], upper, lower);
    a[n][n] += shift;
    a[n - 1][n - 1] += shift;
    const double x = a[n][n];
    if (!real) {
        roots.complexPair(n, x + p, root);
        return;
    }
    const double z = p + sign(root, p);
    roots.realPair(n, x + z, z != 0 ? x - BlockRoots::product(upper, lower, z) : x + z, z);
}

} // namespace

void PaintPause::tick()
{
    constexpr qint64 between = 40; // milliseconds
    if (sinceEvents_.elapsed() < between)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceEvents_.restart();
}

std::optional<int> splitRoots(RowMatrix& a, const QrIteration& how, QrRoots& roots)
{
    double shift = 0; // what the exceptional shifts took out of the diagonal
    int iterations = 0;
    for (int n = how.high; n >= how.low;) {
        const int l = blockTop(a, how, n);
        if (l == n) {
            a[n][n] += shift;
            roots.single(n, a[n][n]);
            --n;
            iterations = 0;
            continue;
        }
        if (l == n - 1) {
            splitPair(a, n, shift, roots);
            n -= 2;
            iterations = 0;
            continue;
        }
        if (iterations == how.maxIterations)
            return n;
        double x = a[n][n];
        double y = a[n - 1][n - 1];
        double w = a[n][n - 1] * a[n - 1][n];
        if (iterations != 0 && iterations % exceptionalShiftEvery == 0) {
            shift += x;
            for (int i = how.low; i <= n; ++i)
                a[i][i] -= x;
            const double s = std::fabs(a[n][n - 1]) + std::fabs(a[n - 1][n - 2]);
            x = y = shiftWeight * s;
            w = shiftProduct * s * s;
        }
        ++iterations;
        const SweepStart start = findSweepStart(a, l, n, x, y, w, how.tolerance);
        const SweepBounds bounds =
            how.vectors ? SweepBounds{l, start.m, n, how.lastColumn, 0} : SweepBounds{l, start.m, n, n, l};
        doubleShiftSweep(a, bounds, start.p, start.q, start.r, how.vectors, how.low, how.high);
        if (how.pause)
            how.pause->tick();
    }
    return std::nullopt;
}

bool eigenQR(RowMatrix& a, int n, RowMatrix& values, PaintPause* pause)
{
    double anorm = 0;
    for (int i = 1; i <= n; ++i)
        for (int j = std::max(i - 1, 1); j <= n; ++j)
            anorm += std::fabs(a[i][j]) / 2;

    // Row k of the values takes the root found at position k; of a complex pair the upper row takes -i.
    class Values : public QrRoots {
    public:
        explicit Values(RowMatrix& values) : values_(values) {}
        void single(int n, double value) override { store(n, value, 0); }
        void realPair(int n, double upper, double lower, double) override
        {
            store(n - 1, upper, 0);
            store(n, lower, 0);
        }
        void complexPair(int n, double re, double im) override
        {
            store(n - 1, re, -im);
            store(n, re, im);
        }

    private:
        void store(int row, double re, double im)
        {
            values_[row][1] = re;
            values_[row][2] = im;
        }
        RowMatrix& values_;
    } found(values);
    const QrIteration how{.low = 1,
                          .high = n,
                          .maxIterations = maxEigenIterations,
                          .tolerance = 0,
                          .emptyDiagonal = anorm,
                          .clearSplits = true,
                          .pause = pause};
    if (splitRoots(a, how, found)) {
        printOut("!Unable to close on a result.\n");
        return false;
    }
    return true;
}

bool qrDecompose(RowMatrix& a, int n, RowMatrix& work)
{
    double norm = 0;
    for (int j = 1; j <= n; ++j) {
        double column = 0;
        for (int i = 1; i <= n; ++i)
            column += std::fabs(a[i][j]);
        norm = std::max(norm, column);
    }
    // A diagonal entry of R this small is rounding noise: the matrix is singular to working precision.
    const double tiny = n * machineEpsilon() * norm;
    bool singular = norm == 0;
    for (int k = 1; k < n; ++k) {
        double scale = 0;
        for (int i = k; i <= n; ++i)
            scale = std::max(scale, std::fabs(a[i][k]));
        if (scale <= tiny) {
            singular = true;
            work[k][1] = work[k][2] = 0;
            continue;
        }
        double sum = 0;
        for (int i = k; i <= n; ++i) {
            a[i][k] /= scale;
            sum += a[i][k] * a[i][k];
        }
        const double sigma = sign(std::sqrt(sum), a[k][k]);
        a[k][k] += sigma;
        work[k][1] = sigma * a[k][k];
        work[k][2] = -scale * sigma;
        for (int j = k + 1; j <= n; ++j) {
            double product = 0;
            for (int i = k; i <= n; ++i)
                product += a[i][k] * a[i][j];
            const double tau = product / work[k][1];
            for (int i = k; i <= n; ++i)
                a[i][j] -= tau * a[i][k];
        }
        singular = singular || std::fabs(work[k][2]) <= tiny;
    }
    work[n][2] = a[n][n];
    return singular || std::fabs(work[n][2]) <= tiny;
}

void qrSolve(const RowMatrix& a, int n, RowMatrix& work)
{
    for (int j = 1; j < n; ++j) {
        double sum = 0;
        for (int i = j; i <= n; ++i)
            sum += a[i][j] * work[i][3];
        const double tau = sum / work[j][1];
        for (int i = j; i <= n; ++i)
            work[i][3] -= tau * a[i][j];
    }
    backSubstitute(a, n, work);
}

void backSubstitute(const RowMatrix& a, int n, RowMatrix& work)
{
    work[n][3] /= work[n][2];
    for (int i = n - 1; i >= 1; --i) {
        double sum = 0;
        for (int j = i + 1; j <= n; ++j)
            sum += a[i][j] * work[j][3];
        work[i][3] = (work[i][3] - sum) / work[i][2];
    }
}

} // namespace tavrik
