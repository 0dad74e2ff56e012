#pragma once

#include "model/numeric/MatrixIndex.h"

// Small dense-matrix helpers of the Kalman filter (SimKF). Matrices are row-major: element
// (i, j) of a matrix with c columns sits at i * c + j. Each element of a product is summed over
// the inner index in increasing order, starting from 0. The output of a product or a transpose
// must not overlap its inputs; the element-wise helpers allow out to be a or b.
//
// Threads: no state; calls on distinct arrays may run on any threads at once.

template <typename T> void MatrixSetZero(T* a, int count)
{
    for (int i = 0; i < count; ++i)
        a[i] = T(0);
}

template <typename T> void MatrixSetIdentity(T* a, int rows, int cols)
{
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j)
            a[MatrixIndex(i, j, cols)] = i == j ? T(1) : T(0);
    }
}

template <typename T> void MatrixVectorMul_CPU(const T* a, int rows, int cols, const T* v, T* out)
{
    for (int i = 0; i < rows; ++i) {
        T sum = T(0);
        for (int j = 0; j < cols; ++j)
            sum += a[MatrixIndex(i, j, cols)] * v[j];
        out[i] = sum;
    }
}

// out (rowsA x colsB) := a b; rowsB equals colsA and is not read.
template <typename T>
void MatrixMul_CPU(const T* a, int rowsA, int colsA, const T* b, int /*rowsB*/, int colsB, T* out)
{
    for (int i = 0; i < rowsA; ++i) {
        for (int j = 0; j < colsB; ++j) {
            T sum = T(0);
            for (int k = 0; k < colsA; ++k)
                sum += a[MatrixIndex(i, k, colsA)] * b[MatrixIndex(k, j, colsB)];
            out[MatrixIndex(i, j, colsB)] = sum;
        }
    }
}

// dst (cols x rows) := transpose of src (rows x cols).
template <typename T> void MatrixTranspose_CPU(const T* src, T* dst, int rows, int cols)
{
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j)
            dst[MatrixIndex(j, i, rows)] = src[MatrixIndex(i, j, cols)];
    }
}

template <typename T> void MatrixAdd_CPU(const T* a, const T* b, T* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = a[i] + b[i];
}

template <typename T> void MatrixSub_CPU(const T* a, const T* b, T* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = a[i] - b[i];
}

template <typename T> void MatrixCopy(const T* src, T* dst, int count)
{
    for (int i = 0; i < count; ++i)
        dst[i] = src[i];
}
