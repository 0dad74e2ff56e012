/*
 * Checks how an item's integer list becomes a table layout and how one element is then found and
 * read. FromItem takes the X dimension, the Y dimension, the count and the sizes, and corrects
 * values that cannot work. Position turns zero-based indices into an offset, and ReadElement
 * converts the raw memory at an offset to a float by type code and fixed-point settings.
 * ElementType replaces the generic codes by concrete ones.
 */
#include "app/core/SimPanelParam.h"
#include "app/views/tables/ArrayDims.h"

#include <gtest/gtest.h>

namespace {

using ArrayDims::FromItem;
using ArrayDims::Position;

TEST(ArrayDims, positionRunsDimensionOneFastest)
{
    BLOCK_PORT_DIM_SIZE dims;
    dims.count = 3;
    dims.sizes[0] = 2;
    dims.sizes[1] = 3;
    dims.sizes[2] = 4;
    // The offset is i1 + 2 x (i2 + 3 x i3), here 2 x (3 x 2) = 12. The fourth index lies past the
    // count.
    const int first[4] = { 0, 0, 2, 0 };
    EXPECT_EQ(Position(dims, first), 12);
    const int last[4] = { 1, 2, 3, 0 };
    // 1 + 2 x (2 + 3 x 3) = 23, the last of 24 elements.
    EXPECT_EQ(Position(dims, last), 23);
    const int past[4] = { 2, 0, 0, 0 };
    EXPECT_EQ(Position(dims, past), -1) << "an index outside its dimension finds no element";
    const int negative[4] = { 0, -1, 0, 0 };
    EXPECT_EQ(Position(dims, negative), -1);
    EXPECT_EQ(ArrayDims::ElementCount(dims), 24);
}

TEST(ArrayDims, oneDimensionalItemBecomesOneRow)
{
    QStringList problems;
    // X is 1, Y is 2, and there is one dimension of 10. A second dimension of size 1 is added so
    // that Y has something to point at; this is normal input and reports nothing.
    const ArrayDims::Layout layout = FromItem({ 1, 2, 1, 10 }, &problems);
    EXPECT_EQ(layout.dims.count, 2);
    EXPECT_EQ(layout.dims.sizes[0], 10);
    EXPECT_EQ(layout.dims.sizes[1], 1);
    EXPECT_EQ(layout.xDim, 1);
    EXPECT_EQ(layout.yDim, 2);
    EXPECT_TRUE(problems.isEmpty());
}

struct BadDimsCase
{
    const char* name;
    // In the order X, Y, count, then one size per dimension.
    QVector<int32_t> idata;
    int count;
    int xDim;
    int yDim;
    int sizes[4];
    // False for a correction that is made without a message.
    bool reported = true;
};

class BadDims : public testing::TestWithParam<BadDimsCase>
{
};

TEST_P(BadDims, areCorrectedAndReported)
{
    const BadDimsCase& c = GetParam();
    QStringList problems;
    const ArrayDims::Layout layout = FromItem(c.idata, &problems);
    EXPECT_EQ(layout.dims.count, c.count);
    EXPECT_EQ(layout.xDim, c.xDim);
    EXPECT_EQ(layout.yDim, c.yDim);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(layout.dims.sizes[k], c.sizes[k]) << "dimension " << k + 1;
    // Whatever the input, rows and columns must run along different dimensions.
    EXPECT_NE(layout.xDim, layout.yDim);
    EXPECT_EQ(!problems.isEmpty(), c.reported) << problems.join("; ").toStdString();
}

// When X equals Y, X is kept and Y moves to 1 or 2, whichever is free. A count of 0 becomes 2 and
// one of 7 becomes 4, sizes that are missing or below 1 become 1, and slots past the count stay 0.
INSTANTIATE_TEST_SUITE_P(Table, BadDims,
    testing::Values(BadDimsCase { "xEqualsY", { 2, 2, 2, 3, 4 }, 2, 2, 1, { 3, 4, 0, 0 } },
        BadDimsCase { "xEqualsYOnOne", { 1, 1, 2, 3, 4 }, 2, 1, 2, { 3, 4, 0, 0 } },
        BadDimsCase { "dimensionsBelowOne", { 0, -3, 2, 3, 4 }, 2, 1, 2, { 3, 4, 0, 0 } },
        BadDimsCase { "countZero", { 1, 2, 0 }, 2, 1, 2, { 1, 1, 0, 0 } },
        BadDimsCase { "countAboveFour", { 1, 2, 7, 2, 2, 2, 2, 2, 2, 2 }, 4, 1, 2, { 2, 2, 2, 2 } },
        BadDimsCase { "sizeBelowOne", { 1, 2, 2, 0, -5 }, 2, 1, 2, { 1, 1, 0, 0 } },
        BadDimsCase { "shortList", { 1, 2, 3, 5 }, 3, 1, 2, { 5, 1, 1, 0 } },
        BadDimsCase { "xPastCountIsLowered", { 5, 1, 2, 3, 4 }, 2, 2, 1, { 3, 4, 0, 0 }, false }),
    [](const testing::TestParamInfo<BadDimsCase>& info) { return std::string(info.param.name); });

TEST(ArrayDims, elementsReadByTypeAndFixedPoint)
{
    SIM_PANEL_PARAM run;
    const unsigned char bytes[] = { 7, 200 };
    // Code 9 reads unsigned bytes: a signed read of 200 would give -56.
    EXPECT_EQ(ArrayDims::ReadElement(bytes, 9, 1, run), 200.0f);
    EXPECT_EQ(ArrayDims::ReadElement(bytes, 42, 1, run), 200.0f) << "unknown codes read a byte";
    const int16_t shorts[] = { 1, -300 };
    EXPECT_EQ(ArrayDims::ReadElement(shorts, 6, 1, run), -300.0f);
    const double doubles[] = { 0.5, 2.25 };
    EXPECT_EQ(ArrayDims::ReadElement(doubles, 4, 1, run), 2.25f);
    const int64_t longs[] = { 0, -9 };
    EXPECT_EQ(ArrayDims::ReadElement(longs, 8, 1, run), -9.0f);

    // With fixed point on, codes 3 and 4 read 32-bit and 64-bit integers and divide by 2 to the
    // power of fraction_bits: 384 / 256 = 1.5 and -640 / 256 = -2.5.
    run.fixed_point = 1;
    run.fraction_bits = 8;
    const int32_t raw[] = { 384 };
    EXPECT_EQ(ArrayDims::ReadElement(raw, 3, 0, run), 1.5f);
    const int64_t raw64[] = { -640 };
    EXPECT_EQ(ArrayDims::ReadElement(raw64, 4, 0, run), -2.5f);
    EXPECT_EQ(ArrayDims::ReadElement(shorts, 6, 1, run), -300.0f) << "integers are not scaled";
}

TEST(ArrayDims, genericTypesFollowTheWideTypesFlag)
{
    SIM_PANEL_PARAM run;
    // Codes 2 and 5 are generic: the flag picks 3 or 4 for the first and 7 or 8 for the second. A
    // concrete code such as 9 passes through.
    EXPECT_EQ(ArrayDims::ElementType(2, run), 3);
    EXPECT_EQ(ArrayDims::ElementType(5, run), 7);
    run.types_64bit = 1;
    EXPECT_EQ(ArrayDims::ElementType(2, run), 4);
    EXPECT_EQ(ArrayDims::ElementType(5, run), 8);
    EXPECT_EQ(ArrayDims::ElementType(9, run), 9);
}

} // namespace
