#pragma once

#include <cstdint>

// Network matrix solvers for generated model code: A x = b of a network's nodal equations and
// matrix inversion. Matrices are n x n float arrays, row-major (element (i, j) at i * n + j);
// vectors hold n floats. Results: 0 success, 1 failure (a pivot inside the tolerance 1e-8, a
// NaN or infinite pivot, a zero diagonal, a non-finite result, an iteration that does not
// settle). n below 1 computes nothing and succeeds.
//
// The caller owns every array, work matrices included; nothing is allocated. No state of their
// own: calls on distinct arrays may run on any threads at once.

// R := inverse of A by Gauss-Jordan elimination without row exchanges. W is overwritten; A is
// not changed. A, W and R are distinct arrays.
int NtwMatrixInverse(const float* A, float* W, float* R, int n);

// out := M v, each row summed from 0 in column order. out and v are distinct arrays.
int NtwMatrixVecMul(const float* M, float* out, const float* v, int n);

// Copies A into LU, then decomposes LU in place (Doolittle, no row exchanges).
int NtwMatrixLUDecompose(const float* A, float* LU, int n);

// x := solution of A x = b from the LU form; x may be the same array as b.
int NtwMatrixLUSolve(const float* LU, float* x, const float* b, int n);

// Copies A into W and b into x, then solves W x = x by Gaussian elimination with partial
// pivoting. A and b are not changed.
uint8_t NtwSolveGaussElimination(const float* A, float* W, float* x, const float* b, int n);

// Improves x in place from the values it holds, sweeping the rows in order and using each new
// value at once (a Gauss-Seidel sweep under the name generated code calls). Success once no change
// of a sweep lies outside [-tolerance, tolerance]; a NaN change never counts as settled. A diagonal
// inside the pivot tolerance fails before the first sweep and leaves x unchanged.
int NtwSolveJacobi(
    const float* A, float* x, const float* b, int n, float tolerance, int mostSweeps);
