#pragma once

#include "model/numeric/MatrixIndex.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

// Dense LU and elimination steps behind the network solvers (NtwSolver.h). Matrices are n x n,
// row-major; element (i, j) sits at i * n + j. Results: 0 success, 1 failure.
//
// A failing step stops at once and leaves its arrays as far as it got. Besides a pivot inside
// the tolerance, a NaN or infinite pivot and a non-finite result fail: a system holding NaN
// must never come back as solved. A pivot that is only rounding residue also fails: rounding
// leaves an exactly singular matrix with pivots of a few epsilons of its scale, far above the
// absolute limit, and solving on with them returns huge garbage as success.
//
// Threads: no state of their own; calls on distinct arrays may run on any threads at once.

namespace NtwDetail {

// Pivots of the inverse and LU steps are tested in single precision against the float nearest
// to 1e-8; the Gaussian elimination tests the magnitude in double precision.
constexpr float kPivotTolerance = 1e-8f;
constexpr double kGaussPivotTolerance = 1e-8;

inline std::size_t At(int row, int col, int n)
{
    return MatrixIndex(row, col, n);
}

template <typename T> bool IsFinite(T value)
{
    return std::isfinite(static_cast<double>(value));
}

template <typename T> bool PivotFails(T pivot)
{
    const T tolerance = static_cast<T>(kPivotTolerance);
    return !IsFinite(pivot) || (pivot > -tolerance && pivot < tolerance);
}

template <typename T> bool GaussPivotFails(T pivot)
{
    return !IsFinite(pivot) || std::fabs(static_cast<double>(pivot)) < kGaussPivotTolerance;
}

// A pivot is rounding residue when it is no larger than a few times n epsilons of the scale it
// came from: the largest magnitude of its column in the original matrix where the caller still
// has that matrix, else the largest magnitude of the whole matrix.
constexpr double kRelativePivotMargin = 4.0;

template <typename T> bool IsRoundingResidue(T pivot, double scale, int n)
{
    const double epsilon = static_cast<double>(std::numeric_limits<T>::epsilon());
    return std::fabs(static_cast<double>(pivot)) <= kRelativePivotMargin * n * epsilon * scale;
}

template <typename T> double ColumnScale(const T* A, int col, int n)
{
    double largest = 0.0;
    for (int r = 0; r < n; ++r)
        largest = std::fmax(largest, std::fabs(static_cast<double>(A[At(r, col, n)])));
    return largest;
}

template <typename T> double MatrixScale(const T* A, int n)
{
    double largest = 0.0;
    for (int c = 0; c < n; ++c)
        largest = std::fmax(largest, ColumnScale(A, c, n));
    return largest;
}

// The pivot's scale: its column of the original when given, else the matrix scale measured at
// the start.
template <typename T> double PivotScale(const T* original, int col, int n, double matrixScale)
{
    return original ? ColumnScale(original, col, n) : matrixScale;
}

template <typename T> bool AllFinite(const T* values, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!IsFinite(values[i]))
            return false;
    }
    return true;
}

template <typename T> void SwapRowTails(T* M, T* v, int rowA, int rowB, int fromCol, int n)
{
    for (int c = fromCol; c < n; ++c) {
        const T held = M[At(rowA, c, n)];
        M[At(rowA, c, n)] = M[At(rowB, c, n)];
        M[At(rowB, c, n)] = held;
    }
    const T held = v[rowA];
    v[rowA] = v[rowB];
    v[rowB] = held;
}

} // namespace NtwDetail

// Doolittle decomposition in place, rows in order, no row exchanges: U on and above the
// diagonal, the multipliers of L (unit diagonal, not stored) below it. original, when given,
// is the matrix that LU was copied from (a distinct array), whose columns scale the pivots.
template <typename T>
uint8_t Ntw_Doolittle_LU_Decomposition(T* LU, int n, const T* original = nullptr)
{
    using NtwDetail::At;
    const double matrixScale = original ? 0.0 : NtwDetail::MatrixScale(LU, n);
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) {
            for (int k = 0; k < i; ++k)
                LU[At(i, j, n)] -= LU[At(i, k, n)] * LU[At(k, j, n)];
        }
        if (NtwDetail::PivotFails(LU[At(i, i, n)]))
            return 1;
        if (i > 0
            && NtwDetail::IsRoundingResidue(
                LU[At(i, i, n)], NtwDetail::PivotScale(original, i, n, matrixScale), n))
            return 1;
        const T reciprocal = T(1) / LU[At(i, i, n)];
        for (int k = i + 1; k < n; ++k) {
            T sum = LU[At(k, i, n)];
            for (int m = 0; m < i; ++m)
                sum -= LU[At(k, m, n)] * LU[At(m, i, n)];
            LU[At(k, i, n)] = reciprocal * sum;
        }
    }
    const std::size_t count = n > 0 ? At(n, 0, n) : 0;
    return NtwDetail::AllFinite(LU, count) ? 0 : 1;
}

// Forward substitution with the unit diagonal of L. x may be the same array as b.
template <typename T> uint8_t Ntw_UnitLowerTriangularSolve(const T* L, const T* b, T* x, int n)
{
    if (n < 1)
        return 0;
    x[0] = b[0];
    for (int i = 1; i < n; ++i) {
        x[i] = b[i];
        for (int j = 0; j < i; ++j)
            x[i] -= x[j] * L[NtwDetail::At(i, j, n)];
    }
    return 0;
}

// Backward substitution over U. x may be the same array as b.
template <typename T> uint8_t Ntw_UpperTriangularSolve(const T* U, const T* b, T* x, int n)
{
    using NtwDetail::At;
    for (int r = n - 1; r >= 0; --r) {
        const T diagonal = U[At(r, r, n)];
        if (NtwDetail::PivotFails(diagonal))
            return 1;
        T sum = b[r];
        for (int j = r + 1; j < n; ++j)
            sum -= U[At(r, j, n)] * x[j];
        x[r] = sum / diagonal;
        if (!NtwDetail::IsFinite(x[r]))
            return 1;
    }
    return 0;
}

// x := solution of A x = b from the LU form; x may be the same array as b.
template <typename T> uint8_t Ntw_Doolittle_LU_Solve(const T* LU, const T* b, T* x, int n)
{
    if (n < 1)
        return 0;
    const uint8_t code = Ntw_UnitLowerTriangularSolve(LU, b, x, n);
    if (code != 0)
        return code;
    return Ntw_UpperTriangularSolve(LU, x, x, n);
}

namespace NtwDetail {

// Largest magnitude in column i from row i down; among equal magnitudes the upper row stays.
template <typename T> int FindPivotRow(const T* M, int i, int n, double* magnitude)
{
    int pivotRow = i;
    double largest = std::fabs(static_cast<double>(M[At(i, i, n)]));
    for (int r = i + 1; r < n; ++r) {
        const double candidate = std::fabs(static_cast<double>(M[At(r, i, n)]));
        if (candidate > largest) {
            largest = candidate;
            pivotRow = r;
        }
    }
    *magnitude = largest;
    return pivotRow;
}

template <typename T> void EliminateBelow(T* M, T* v, int i, int n)
{
    for (int o = i + 1; o < n; ++o) {
        const T factor = -M[At(o, i, n)] / M[At(i, i, n)];
        M[At(o, i, n)] = T(0);
        for (int c = i + 1; c < n; ++c)
            M[At(o, c, n)] += factor * M[At(i, c, n)];
        v[o] += factor * v[i];
    }
}

template <typename T> void EliminateAbove(T* M, T* v, int r, int n)
{
    const T reciprocal = T(1) / M[At(r, r, n)];
    for (int c = r + 1; c < n; ++c)
        M[At(r, c, n)] = reciprocal * M[At(r, c, n)];
    v[r] = reciprocal * v[r];
    for (int j = 0; j < r; ++j) {
        const T weight = M[At(j, r, n)];
        for (int c = r + 1; c < n; ++c)
            M[At(j, c, n)] -= weight * M[At(r, c, n)];
        v[j] -= weight * v[r];
    }
}

} // namespace NtwDetail

// Gaussian elimination with partial pivoting, then back substitution: solves M x = v in place,
// v becomes x and M is overwritten. original, when given, is the matrix that M was copied from
// (a distinct array), whose columns scale the pivots.
template <typename T>
uint8_t Solver_GaussElimination_CPU(T* M, T* v, int n, const T* original = nullptr)
{
    using NtwDetail::PivotScale;
    const double matrixScale = original ? 0.0 : NtwDetail::MatrixScale(M, n);
    for (int i = 0; i < n - 1; ++i) {
        double magnitude = 0.0;
        const int pivotRow = NtwDetail::FindPivotRow(M, i, n, &magnitude);
        // A NaN in the pivot row wins no comparison and stays the choice: it fails here.
        if (NtwDetail::GaussPivotFails(magnitude))
            return 1;
        if (i > 0
            && NtwDetail::IsRoundingResidue(magnitude, PivotScale(original, i, n, matrixScale), n))
            return 1;
        if (pivotRow != i)
            NtwDetail::SwapRowTails(M, v, i, pivotRow, i, n);
        NtwDetail::EliminateBelow(M, v, i, n);
    }
    for (int r = n - 1; r >= 0; --r) {
        const T diagonal = M[NtwDetail::At(r, r, n)];
        if (NtwDetail::GaussPivotFails(diagonal))
            return 1;
        if (r > 0
            && NtwDetail::IsRoundingResidue(diagonal, PivotScale(original, r, n, matrixScale), n))
            return 1;
        NtwDetail::EliminateAbove(M, v, r, n);
    }
    return NtwDetail::AllFinite(v, n > 0 ? static_cast<std::size_t>(n) : 0) ? 0 : 1;
}
