/*
 * Solves small dense systems directly, by LU or Gaussian elimination, or iteratively, and inverts
 * matrices. The direct entry points copy the input into the caller's work array and run the
 * elimination there, passing the original along where it survives, so that pivots can be judged
 * against their original column. LU solving is a second call that relies on a decomposition that
 * returned 0.
 */
#include "model/numeric/NtwSolver.h"

#include "model/numeric/MatrixTemplates.h"
#include "model/numeric/NtwSolverTemplates.h"

#include <cstddef>
#include <cstring>

using NtwDetail::At;

namespace {

std::size_t SquareCount(int n)
{
    // The index of the element just past the last row is n * n, computed in size_t.
    return At(n, 0, n);
}

void ScaleRow(float* M, int row, float factor, int n)
{
    for (int c = 0; c < n; ++c)
        M[At(row, c, n)] *= factor;
}

// row target -= factor * row source, over all n columns.
void SubtractRow(float* M, int target, int source, float factor, int n)
{
    for (int c = 0; c < n; ++c)
        M[At(target, c, n)] -= factor * M[At(source, c, n)];
}

bool AnyDiagonalFails(const float* A, int n)
{
    for (int j = 0; j < n; ++j) {
        if (NtwDetail::PivotFails(A[At(j, j, n)]))
            return true;
    }
    return false;
}

// One sweep in row order; each new value is used at once by the rows after it.
bool SweepSettles(const float* A, float* x, const float* b, int n, float tolerance)
{
    bool settled = true;
    for (int j = 0; j < n; ++j) {
        float sum = 0.0f;
        for (int k = 0; k < n; ++k) {
            if (k != j)
                sum += A[At(j, k, n)] * x[k];
        }
        const float next = (b[j] - sum) / A[At(j, j, n)];
        const float change = next - x[j];
        x[j] = next;
        // Written so that a NaN change (or tolerance) keeps the iteration unsettled.
        if (!(change <= tolerance && change >= -tolerance))
            settled = false;
    }
    return settled;
}

} // namespace

int NtwMatrixInverse(const float* A, float* W, float* R, int n)
{
    if (n < 1)
        return 0;
    std::memcpy(W, A, SquareCount(n) * sizeof(float));
    MatrixSetIdentity(R, n, n);
    for (int j = 0; j < n; ++j) {
        const float pivot = W[At(j, j, n)];
        if (NtwDetail::PivotFails(pivot))
            return 1;
        // Compares with the column in A, since W has already been changed. The first pivot is
        // exempt because no subtraction has touched it yet. For n = 2 and a column maximum of 1
        // the limit is about 9.5e-7.
        if (j > 0 && NtwDetail::IsRoundingResidue(pivot, NtwDetail::ColumnScale(A, j, n), n))
            return 1;
        const float reciprocal = 1.0f / pivot;
        ScaleRow(W, j, reciprocal, n);
        ScaleRow(R, j, reciprocal, n);
        for (int k = 0; k < n; ++k) {
            if (k == j)
                continue;
            // Held in a local because the first subtraction clears this very element, and R needs
            // the same factor.
            const float factor = W[At(k, j, n)];
            SubtractRow(W, k, j, factor, n);
            SubtractRow(R, k, j, factor, n);
        }
    }
    return NtwDetail::AllFinite(R, SquareCount(n)) ? 0 : 1;
}

int NtwMatrixVecMul(const float* M, float* out, const float* v, int n)
{
    for (int i = 0; i < n; ++i) {
        float sum = 0.0f;
        for (int j = 0; j < n; ++j)
            sum += M[At(i, j, n)] * v[j];
        out[i] = sum;
    }
    return 0;
}

int NtwMatrixLUDecompose(const float* A, float* LU, int n)
{
    if (n < 1)
        return 0;
    // memmove allows LU to be A itself, but the pivots are then measured against the whole matrix:
    // diag(1, 1e-7) passes with separate arrays and fails in place.
    std::memmove(LU, A, SquareCount(n) * sizeof(float));
    // Decomposed in place, A no longer holds the original columns.
    return Ntw_Doolittle_LU_Decomposition(LU, n, LU != A ? A : nullptr);
}

int NtwMatrixLUSolve(const float* LU, float* x, const float* b, int n)
{
    // A failed decomposition leaves later rows unfinished, which this call cannot detect in
    // general.
    return Ntw_Doolittle_LU_Solve(LU, b, x, n);
}

uint8_t NtwSolveGaussElimination(const float* A, float* W, float* x, const float* b, int n)
{
    if (n < 1)
        return 0;
    std::memcpy(W, A, SquareCount(n) * sizeof(float));
    // The elimination turns its right-hand side into the solution, so x starts as b.
    std::memmove(x, b, static_cast<std::size_t>(n) * sizeof(float));
    return Solver_GaussElimination_CPU(W, x, n, W != A ? A : nullptr);
}

int NtwSolveJacobi(const float* A, float* x, const float* b, int n, float tolerance, int mostSweeps)
{
    if (mostSweeps < 1)
        return 1;
    if (n < 1)
        return 0;
    if (AnyDiagonalFails(A, n))
        return 1;
    // A = [2 1; 1 2], b = [3 3] and x = [0 0] give [1.5 0.75], then [1.125 0.9375], nearing [1 1].
    // If the sweeps run out, x keeps the last values.
    for (int sweep = 0; sweep < mostSweeps; ++sweep) {
        if (SweepSettles(A, x, b, n, tolerance))
            return 0;
    }
    return 1;
}
