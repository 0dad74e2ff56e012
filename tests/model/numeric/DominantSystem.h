#pragma once

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

// Random strictly diagonally dominant system A x = b (row-major A), the kind a network's nodal
// equations give; the same size always gives the same system. Shared by the solver tests and
// the solver benchmark.
struct DominantSystem
{
    explicit DominantSystem(int size)
        : n(size)
        , A(static_cast<std::size_t>(size) * size)
        , b(size)
    {
        std::mt19937 random(1234u + static_cast<unsigned>(size));
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        for (int i = 0; i < n; ++i) {
            float rowSum = 0.0f;
            for (int j = 0; j < n; ++j) {
                A[i * n + j] = value(random);
                rowSum += std::fabs(A[i * n + j]);
            }
            A[i * n + i] = (value(random) < 0.0f ? -1.0f : 1.0f) * (rowSum + 1.0f);
            b[i] = 10.0f * value(random);
        }
    }

    // A in LAPACK's column-major order.
    std::vector<float> ColumnMajor() const
    {
        std::vector<float> columns(A.size());
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j)
                columns[j * n + i] = A[i * n + j];
        }
        return columns;
    }

    int n;
    std::vector<float> A;
    std::vector<float> b;
};
