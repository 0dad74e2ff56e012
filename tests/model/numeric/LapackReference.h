#pragma once

#include <cstddef>
#include <vector>

// LAPACK's double-precision solver as the independent reference of the network solver tests.
extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv,
    double* b, const int* ldb, int* info);

// Solves A X = B for row-major A (n x n) and row-major B (n x columns) in double precision.
// Returns false when LAPACK finds A singular.
template <typename T>
bool LapackSolve(
    const std::vector<T>& A, const std::vector<T>& B, int n, int columns, std::vector<double>* X)
{
    std::vector<double> a(static_cast<std::size_t>(n) * n);
    std::vector<double> b(static_cast<std::size_t>(n) * columns);
    // LAPACK works column-major.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            a[j * n + i] = A[i * n + j];
        for (int c = 0; c < columns; ++c)
            b[c * n + i] = B[i * columns + c];
    }
    std::vector<int> pivots(n);
    int info = 0;
    dgesv_(&n, &columns, a.data(), &n, pivots.data(), b.data(), &n, &info);
    X->assign(static_cast<std::size_t>(n) * columns, 0.0);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < columns; ++c)
            (*X)[i * columns + c] = b[c * n + i];
    }
    return info == 0;
}
