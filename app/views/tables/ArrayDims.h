#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

struct SIM_PANEL_PARAM;

// The dimension record of a model array handed to the table options: the dimension count and
// the sizes of dimensions 1 to 4 (sizes past the count are 0).
struct BLOCK_PORT_DIM_SIZE
{
    int count = 0;
    int sizes[4] = { 0, 0, 0, 0 };
};

// Dimensions of the array behind a table item and the rules for finding and reading one
// element. The array is stored with dimension 1 varying fastest.
namespace ArrayDims {

constexpr int kMaxDims = 4;

// The table item's dimensions, made sound: idata entries 0 and 1 give the X and Y dimension
// (numbered from 1), entry 2 the count n, then n sizes. A count outside 1..4, a missing or
// non-positive size, an X or Y outside 1..n and X equal to Y are corrected, each with a line in
// `problems`; a one-dimensional array becomes 2-D with size 1 for dimension 2.
struct Layout
{
    BLOCK_PORT_DIM_SIZE dims;
    int xDim = 1;
    int yDim = 2;
};
Layout FromItem(const QVector<int32_t>& idata, QStringList* problems);

// Number of elements the dimensions declare.
int64_t ElementCount(const BLOCK_PORT_DIM_SIZE& dims);

// Position in elements of the element with 0-based `indices` (dimensions past the count
// count as index 0); -1 when an index lies outside its dimension.
int64_t Position(const BLOCK_PORT_DIM_SIZE& dims, const int indices[kMaxDims]);

// Item data type code after the generic codes are mapped: 2 becomes 4 or 3 and 5 becomes 8 or
// 7 by the run's 64-bit-types flag; other codes stay.
int ElementType(int itemType, const SIM_PANEL_PARAM& run);

// The element at `position` of `data`, as a table shows it (fixed-point floats scaled by
// 2^-fraction bits); narrowed to single precision.
float ReadElement(const void* data, int type, int64_t position, const SIM_PANEL_PARAM& run);

} // namespace ArrayDims
