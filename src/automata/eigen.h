/// Eigenvalues, eigenvectors and linear solves of dense matrices.
#pragma once

#include "automata/dataset_matrix.h"

#include <QElapsedTimer>

#include <cmath>
#include <optional>

namespace tavrik {

// The routines below count rows and columns from 1, except eigenGeneral, which counts from 0.

/// Lets the window paint while a step of the calculator works on a large matrix, which holds the window's thread for
/// up to about a second: called between rows or sweeps, it serves the paints that wait once some tens of milliseconds
/// have passed since it last did. Clicks and keys wait until the step ends.
class PaintPause {
public:
    PaintPause() { sinceEvents_.start(); }
    void tick();

private:
    QElapsedTimer sinceEvents_;
};

/// The power of the radix by which row k is divided and column k multiplied, so that the two weigh about the same
/// over the indices from first to last; 1 when that gains too little.
double balanceFactor(const RowMatrix& a, int k, int first, int last, double radix);
/// Scales rows and columns by powers of two so that each row and its column carry about the same weight.
void balanceMatrix(RowMatrix& a, int n);
/// Reduces to upper Hessenberg form by elimination; the multipliers stay below the subdiagonal.
void toHessenberg(RowMatrix& a, int n, PaintPause* pause = nullptr);

/// Where the shifted QR iteration works and when a subdiagonal entry splits the matrix.
struct QrIteration {
    int low = 1;            ///< the rows of the block that holds the roots
    int high = 0;           ///< the iteration splits the roots off from here up
    int maxIterations = 30; ///< sweeps for one root before it counts as not converging
    /// An entry is negligible when it is this small against its diagonal neighbours; 0 means "too small to change
    /// their sum".
    double tolerance = 0;
    double emptyDiagonal = 0; ///< stands for the neighbours where both are 0
    /// A negligible entry is set to 0, so that the block stays split when later shifts change its diagonal.
    bool clearSplits = false;
    /// With vectors, the whole matrix is brought to Schur form, its rows up to the last column, and rows low to high
    /// of the vectors take the same transformations; without, only the block that is left is transformed.
    RowMatrix* vectors = nullptr;
    int lastColumn = 0;
    /// Counts the work of the sweeps, when the window is to paint meanwhile.
    PaintPause* pause = nullptr;
};

/// What the iteration hands on as it splits the roots off, from the bottom row up. By then the shifts it took out of
/// the diagonal are back in it.
class QrRoots {
public:
    virtual ~QrRoots() = default;
    /// A real root: the diagonal entry of row n.
    virtual void single(int n, double value) = 0;
    /// The two real roots of the 2 x 2 block at rows n - 1 and n; z is p plus the root of the discriminant with the
    /// sign of p, p being half the difference of its diagonal, which a rotation of the block into triangular form
    /// needs.
    virtual void realPair(int n, double upper, double lower, double z) = 0;
    /// The complex pair re ± i im of the 2 x 2 block at rows n - 1 and n, im not negative.
    virtual void complexPair(int n, double re, double im) = 0;
};

/// Francis double-shift QR iteration of an upper Hessenberg matrix, with an exceptional shift now and then to break
/// a cycle. The row whose root did not converge, or none.
std::optional<int> splitRoots(RowMatrix& a, const QrIteration& how, QrRoots& roots);

/// The eigenvalues of an upper Hessenberg matrix that is zero below its subdiagonal, by shifted QR iteration: row k of
/// `values` gets the one found at position k, its real part in column 1 and its imaginary part in column 2. The
/// matrix is destroyed. False, after a message, when the iteration does not converge.
bool eigenQR(RowMatrix& a, int n, RowMatrix& values, PaintPause* pause = nullptr);

/// Householder QR in place. `work` is n by 3: column 1 takes the scale products, column 2 the diagonal of R, and
/// column 3 holds the right-hand side. True when the matrix is singular, judged relative to its size.
bool qrDecompose(RowMatrix& a, int n, RowMatrix& work);
/// Replaces column 3 of the work table by the solution of a x = b.
void qrSolve(const RowMatrix& a, int n, RowMatrix& work);
/// Solves R x = b for the upper triangle held in a and the diagonal in column 2.
void backSubstitute(const RowMatrix& a, int n, RowMatrix& work);

struct EigenSystem {
    std::vector<double> re, im;
    /// Column j is the eigenvector of value j; a complex pair takes two columns, the real and the imaginary part.
    /// The vectors are not normalised.
    RowMatrix vectors;
};

/// Eigenvalues and eigenvectors of a general real matrix (0-based, n by n). 0, or an error code: 1 bad arguments,
/// 400 + the index of a root that did not converge, 499 for a zero matrix.
int eigenGeneral(RowMatrix a, int n, EigenSystem& result);
/// What eigenGeneral gives for the zero matrix, which it finds no vectors of: every vector is one.
constexpr int eigenOfZeroMatrix = 499;

} // namespace tavrik
