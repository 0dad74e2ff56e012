#pragma once

#include <cstddef>

// Index of element (row, col) in a row-major matrix with `cols` columns, computed in size_t so
// that large matrices do not overflow int.
inline std::size_t MatrixIndex(int row, int col, int cols)
{
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols)
        + static_cast<std::size_t>(col);
}
