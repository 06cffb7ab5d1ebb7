// Eigenvectors of a general real matrix: balancing with isolation of roots, orthogonal reduction to Hessenberg form,
// Francis double-shift QR with the transformations kept, back substitution, and back-transformation.

#include "automata/complex_numbers.h"
#include "automata/eigen.h"

#include <algorithm>
#include <cmath>

namespace tavrik {
namespace {

constexpr int maxIterations = 50;
constexpr int failedRoot = 400;

// One object serves one run: solve takes its stages in a fixed order, as each reads what the last
// left in h_ and v_, and h_ is overwritten on the way. Balancing leaves a block low_ to high_ for
// the iteration; outside it the roots already stand on the diagonal. splitRoots reports the
// block's roots through the private QrRoots overrides.
class EigenSolver : private QrRoots {
public:
    EigenSolver(RowMatrix a, int n) : h_(std::move(a)), n_(n), eps_(machineEpsilon())
    {
        v_.assign(n, std::vector<double>(n, 0));
        for (int i = 0; i < n; ++i)
            v_[i][i] = 1;
        d_.assign(n, 0);
        e_.assign(n, 0);
        scale_.assign(n, 1);
        ort_.assign(n, 0);
    }

    int solve(EigenSystem& result)
    {
        balance();
        reduceToHessenberg();
        if (const int code = iterate(); code != 0)
            return code;
        if (const int code = backSubstitute(); code != 0)
            return code;
        undoBalance();
        result.re = d_;
        result.im = e_;
        result.vectors = v_;
        return 0;
    }

private:
    RowMatrix h_;
    RowMatrix v_;
    int n_;
    double eps_;
    int low_ = 0;
    int high_ = 0;
    // d_ and e_ are the real and imaginary parts of the roots. scale_ has two meanings: inside the
    // block the factor of a row, outside it the index of the row it was swapped with.
    std::vector<double> d_, e_, scale_, ort_;
    PaintPause pause_;

    // Swapping rows and columns alike keeps the eigenvalues; undoBalance needs the j noted in
    // scale_[m]. The loops leave out the entries below high_ and left of low_, which are zero
    // already.
    void exchange(int j, int m)
    {
        scale_[m] = j;
        if (j == m)
            return;
        for (int i = 0; i <= high_; ++i)
            std::swap(h_[i][j], h_[i][m]);
        for (int i = low_; i < n_; ++i)
            std::swap(h_[j][i], h_[m][i]);
    }

    /// Rows without off-diagonal entries in the block hold a root each: move them down, out of the block.
    bool isolateRow()
    {
        for (int j = high_; j >= 0; --j) {
            bool zero = true;
            for (int i = 0; i <= high_ && zero; ++i)
                zero = i == j || h_[j][i] == 0;
            if (zero) {
                exchange(j, high_);
                --high_;
                return high_ >= 0;
            }
        }
        return false;
    }

    // The mirror of isolateRow: the column goes to the front of the block. A block of one row
    // passes the test too, so for a triangular matrix low_ ends at high_ + 1 and the block is
    // empty.
    bool isolateColumn()
    {
        for (int j = low_; j <= high_; ++j) {
            bool zero = true;
            for (int i = low_; i <= high_ && zero; ++i)
                zero = i == j || h_[i][j] == 0;
            if (zero) {
                exchange(j, low_);
                ++low_;
                return true;
            }
        }
        return false;
    }

    void balance()
    {
        const double radix = floatRadix();
        high_ = n_ - 1;
        while (high_ > 0 && isolateRow()) {
        }
        if (high_ < 0)
            high_ = 0;
        while (isolateColumn()) {
        }
        // Scaling one index changes the weights of the others, so passes repeat until one changes
        // nothing. Dividing the row and multiplying the column by the same f keeps the
        // eigenvalues.
        for (bool changed = true; changed;) {
            changed = false;
            for (int k = low_; k <= high_; ++k) {
                const double f = balanceFactor(h_, k, low_, high_, radix);
                if (f != 1) {
                    changed = true;
                    scale_[k] *= f;
                    for (int j = low_; j < n_; ++j)
                        h_[k][j] /= f;
                    for (int j = 0; j <= high_; ++j)
                        h_[j][k] *= f;
                }
            }
        }
    }

    double blockNorm() const
    {
        double sum = 0;
        for (int i = low_; i <= high_; ++i)
            for (int j = low_; j <= high_; ++j)
                sum += h_[i][j] * h_[i][j];
        return std::sqrt(sum);
    }

    void reduceToHessenberg()
    {
        // A column this small against the matrix is rounding noise and is taken as zero.
        const double tiny = eps_ * blockNorm();
        for (int m = low_ + 1; m < high_; ++m) {
            pause_.tick();
            double scale = 0;
            for (int i = m; i <= high_; ++i)
                scale += std::fabs(h_[i][m - 1]);
            if (scale <= tiny) {
                // An exact 0 on the subdiagonal tells the accumulation below that this column has
                // no reflection. Skipping it also avoids dividing by a zero scale.
                for (int i = m; i <= high_; ++i)
                    h_[i][m - 1] = 0;
                continue;
            }
            double sum = 0;
            for (int i = high_; i >= m; --i) {
                ort_[i] = h_[i][m - 1] / scale;
                sum += ort_[i] * ort_[i];
            }
            double g = std::sqrt(sum);
            // The sign opposite to ort_[m] makes the subtractions below add magnitudes, so no
            // digits cancel. For a column 3, 4 the scale is 7, g is -5/7, ort_[m] becomes 8/7 and
            // sum 40/49, half the squared length of the vector; the new subdiagonal entry is -5.
            if (ort_[m] > 0)
                g = -g;
            sum -= ort_[m] * g;
            ort_[m] -= g;
            for (int j = m; j < n_; ++j) {
                double f = 0;
                for (int i = high_; i >= m; --i)
                    f += ort_[i] * h_[i][j];
                f /= sum;
                for (int i = m; i <= high_; ++i)
                    h_[i][j] -= f * ort_[i];
            }
            for (int i = 0; i <= high_; ++i) {
                double f = 0;
                for (int j = high_; j >= m; --j)
                    f += ort_[j] * h_[i][j];
                f /= sum;
                for (int j = m; j <= high_; ++j)
                    h_[i][j] -= f * ort_[j];
            }
            // The rest of the vector stays unscaled in column m - 1 of h_, so its leading entry
            // must return to the same scale.
            ort_[m] *= scale;
            h_[m][m - 1] = scale * g;
        }
        // From the last reflection to the first, v_ is still the identity before row and column m,
        // so the loops can start at m.
        for (int m = high_ - 1; m >= low_ + 1; --m) {
            if (h_[m][m - 1] == 0)
                continue;
            for (int i = m + 1; i <= high_; ++i)
                ort_[i] = h_[i][m - 1];
            for (int j = m; j <= high_; ++j) {
                double g = 0;
                for (int i = m; i <= high_; ++i)
                    g += ort_[i] * v_[i][j];
                // The two divisors multiply to minus half the squared length of the vector, hence
                // the += below: for 3, 4 they are 8 and -5.
                g = (g / ort_[m]) / h_[m][m - 1];
                for (int i = m; i <= high_; ++i)
                    v_[i][j] += g * ort_[i];
            }
        }
    }

    double norm_ = 0;

    int iterate()
    {
        norm_ = 0;
        for (int i = 0; i < n_; ++i) {
            if (i < low_ || i > high_) {
                d_[i] = h_[i][i];
                e_[i] = 0;
            }
            // Starts at the subdiagonal, because the entries left of it still hold reflection
            // vectors and are no part of the Hessenberg matrix.
            for (int j = std::max(i - 1, 0); j < n_; ++j)
                norm_ += std::fabs(h_[i][j]);
        }
        const QrIteration how{.low = low_,
                              .high = high_,
                              .maxIterations = maxIterations,
                              .tolerance = eps_,
                              .emptyDiagonal = norm_ / 2,
                              .clearSplits = false,
                              .vectors = &v_,
                              .lastColumn = n_ - 1,
                              .pause = &pause_};
        if (const std::optional<int> failed = splitRoots(h_, how, *this))
            return failedRoot + *failed;
        return 0;
    }

    // Of a complex pair the upper row takes +i: back substitution finds the pair by the lower row's -i.
    void single(int n, double value) override
    {
        d_[n] = value;
        e_[n] = 0;
    }
    void realPair(int n, double upper, double lower, double z) override
    {
        d_[n - 1] = upper;
        d_[n] = lower;
        e_[n - 1] = e_[n] = 0;
        rotatePair(n, h_[n][n - 1], z);
    }
    void complexPair(int n, double re, double im) override
    {
        d_[n - 1] = d_[n] = re;
        e_[n - 1] = im;
        e_[n] = -im;
    }

    /// Turns a real pair into upper triangular form, in the matrix and in the vectors.
    void rotatePair(int n, double x, double z)
    {
        // Dividing by s first keeps the squares in range. For the block 2 1 / 1 2 with x = z = 1,
        // p and q come to 0.707 and the block becomes 3 0 / 0 1.
        const double s = std::fabs(x) + std::fabs(z);
        double p = x / s;
        double q = z / s;
        const double r = std::sqrt(p * p + q * q);
        p /= r;
        q /= r;
        for (int j = n - 1; j < n_; ++j) {
            const double t = h_[n - 1][j];
            h_[n - 1][j] = q * t + p * h_[n][j];
            h_[n][j] = q * h_[n][j] - p * t;
        }
        for (int i = 0; i <= n; ++i) {
            const double t = h_[i][n - 1];
            h_[i][n - 1] = q * t + p * h_[i][n];
            h_[i][n] = q * h_[i][n] - p * t;
        }
        for (int i = low_; i <= high_; ++i) {
            const double t = v_[i][n - 1];
            v_[i][n - 1] = q * t + p * v_[i][n];
            v_[i][n] = q * v_[i][n] - p * t;
        }
    }

    static ComplexValue divide(double ar, double ai, double br, double bi)
    {
        ComplexValue quotient;
        complexDiv({ar, ai}, {br, bi}, quotient);
        return quotient;
    }

    // Solves (H - p) x = 0 upwards from x[n] = 1 and writes x over column n of h_. This works
    // because backSubstitute goes from the last column to the first, and a smaller n reads nothing
    // to the right of its own column.
    void realVector(int n)
    {
        const double p = d_[n];
        double z = 0, s = 0;
        int l = n;
        h_[n][n] = 1;
        for (int i = n - 1; i >= 0; --i) {
            const double w = h_[i][i] - p;
            double r = 0;
            for (int j = l; j <= n; ++j)
                r += h_[i][j] * h_[j][n];
            // The lower row of a pair cannot be solved alone, so its diagonal and sum wait for the
            // upper row, which comes next. l stays put to keep the pair's own unknowns out of that
            // sum.
            if (e_[i] < 0) {
                z = w;
                s = r;
                continue;
            }
            l = i;
            if (e_[i] == 0) {
                // w is 0 when an earlier root equals this one; a divisor tiny against the norm
                // then makes the entry large instead of infinite.
                h_[i][n] = w != 0 ? -r / w : -r / (eps_ * norm_);
            } else {
                const double x = h_[i][i + 1];
                const double y = h_[i + 1][i];
                // q is the determinant w * z - x * y of the pair's two equations, written with its
                // root. The second unknown comes from the equation with the larger divisor.
                const double q = (d_[i] - p) * (d_[i] - p) + e_[i] * e_[i];
                const double t = (x * s - z * r) / q;
                h_[i][n] = t;
                h_[i + 1][n] = std::fabs(x) > std::fabs(z) ? (-r - w * t) / x : (-s - y * t) / z;
            }
        }
    }

    // n is the lower row of a pair, so q is negative and the vector belongs to p - iq, the value
    // with the positive imaginary part. Column n - 1 takes its real part, column n its imaginary
    // part. The last entry is fixed at i, which keeps column n - 1 zero below the diagonal. The
    // block 0 1 / -1 0 gives the vector 1, i.
    void complexVector(int n)
    {
        const double p = d_[n];
        const double q = e_[n];
        double z = 0, r = 0, s = 0;
        int l = n - 1;
        if (std::fabs(h_[n][n - 1]) > std::fabs(h_[n - 1][n])) {
            h_[n - 1][n - 1] = q / h_[n][n - 1];
            h_[n - 1][n] = -(h_[n][n] - p) / h_[n][n - 1];
        } else {
            const ComplexValue c = divide(0, -h_[n - 1][n], h_[n - 1][n - 1] - p, q);
            h_[n - 1][n - 1] = c.re;
            h_[n - 1][n] = c.im;
        }
        h_[n][n - 1] = 0;
        h_[n][n] = 1;
        for (int i = n - 2; i >= 0; --i) {
            double ra = 0, sa = 0;
            for (int j = l; j <= n; ++j) {
                ra += h_[i][j] * h_[j][n - 1];
                sa += h_[i][j] * h_[j][n];
            }
            const double w = h_[i][i] - p;
            if (e_[i] < 0) {
                z = w;
                r = ra;
                s = sa;
                continue;
            }
            l = i;
            if (e_[i] == 0) {
                const ComplexValue c = divide(-ra, -sa, w, q);
                h_[i][n - 1] = c.re;
                h_[i][n] = c.im;
                continue;
            }
            const double x = h_[i][i + 1];
            const double y = h_[i + 1][i];
            // The determinant of the pair's equations, now complex. It vanishes when the same pair
            // occurs twice, and a tiny real number then replaces it.
            double vr = (d_[i] - p) * (d_[i] - p) + e_[i] * e_[i] - q * q;
            const double vi = (d_[i] - p) * 2 * q;
            if (vr == 0 && vi == 0)
                vr = eps_ * norm_ * (std::fabs(w) + std::fabs(q) + std::fabs(x) + std::fabs(y) + std::fabs(z));
            const ComplexValue c = divide(x * r - z * ra + q * sa, x * s - z * sa - q * ra, vr, vi);
            h_[i][n - 1] = c.re;
            h_[i][n] = c.im;
            if (std::fabs(x) > std::fabs(z) + std::fabs(q)) {
                h_[i + 1][n - 1] = (-ra - w * h_[i][n - 1] + q * h_[i][n]) / x;
                h_[i + 1][n] = (-sa - w * h_[i][n] - q * h_[i][n - 1]) / x;
            } else {
                const ComplexValue c2 = divide(-r - y * h_[i][n - 1], -s - y * h_[i][n], z, q);
                h_[i + 1][n - 1] = c2.re;
                h_[i + 1][n] = c2.im;
            }
        }
    }

    int backSubstitute()
    {
        if (norm_ == 0)
            return eigenOfZeroMatrix;
        for (int n = n_ - 1; n >= 0; --n) {
            if (e_[n] == 0)
                realVector(n);
            else if (e_[n] < 0)
                complexVector(n);
        }
        for (int i = 0; i < n_; ++i)
            if (i < low_ || i > high_)
                for (int j = i; j < n_; ++j)
                    v_[i][j] = h_[i][j];
        // The product overwrites v_ in place. Column j needs the old columns up to j, so the loop
        // must run from right to left.
        for (int j = n_ - 1; j >= low_; --j) {
            for (int i = low_; i <= high_; ++i) {
                double z = 0;
                for (int k = low_; k <= std::min(j, high_); ++k)
                    z += v_[i][k] * h_[k][j];
                v_[i][j] = z;
            }
        }
        return 0;
    }

    // Takes balance back in reverse: first the scaling, which came last, then the column swaps
    // from low_ - 1 down, then the row swaps from high_ + 1 up. Overlapping swaps undone in
    // another order would misplace rows.
    void undoBalance()
    {
        for (int i = low_; i <= high_; ++i)
            for (int j = 0; j < n_; ++j)
                v_[i][j] *= scale_[i];
        for (int i = low_ - 1; i >= 0; --i) {
            const auto k = static_cast<int>(scale_[i]);
            if (k != i)
                std::swap(v_[i], v_[k]);
        }
        for (int i = high_ + 1; i < n_; ++i) {
            const auto k = static_cast<int>(scale_[i]);
            if (k != i)
                std::swap(v_[i], v_[k]);
        }
    }
};

} // namespace

int eigenGeneral(RowMatrix a, int n, EigenSystem& result)
{
    if (n < 1 || std::ssize(a) < n)
        return 1;
    for (const auto& row : a)
        if (std::ssize(row) < n)
            return 1;
    // Answered here, so that a 1 by 1 zero matrix gets its vector and not eigenOfZeroMatrix.
    if (n == 1) {
        result.re = {a[0][0]};
        result.im = {0};
        result.vectors = {{1}};
        return 0;
    }
    return EigenSolver(std::move(a), n).solve(result);
}

} // namespace tavrik
