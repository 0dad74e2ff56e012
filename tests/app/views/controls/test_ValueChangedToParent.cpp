/*
 * Checks that a value handed to BaseControl reaches the model variable with the width and
 * conversion its data type code calls for. Each case fills a fake memory with a marker, binds a
 * record to one cell, passes a float through ValueChangedToParent and inspects both the record's
 * current value and the stored bytes. Further tests cover a record without a binding, what Bind
 * itself writes for an input and for a display control, and a lookup that fails.
 */
#include "ControlTestSupport.h"
#include "app/views/controls/BaseControl.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Another test file has a different struct of the same name; the unnamed namespace keeps the two
// types apart, so this one must stay inside it.
struct StoreCase
{
    const char* name;
    int dataType; // as written in the panel file
    bool types64;
    bool fixedPoint;
    int q;
    float value;
    int width; // bytes of the stored variable
    int64_t expectedInt; // for integer stores
    double expectedReal; // for real stores
    bool real;
};

class ValueChangedToParent : public testing::TestWithParam<StoreCase>
{
};

// The model memory of one variable surrounded by guard bytes: a store must touch only its width.
TEST_P(ValueChangedToParent, storesOneValueOfTheVariablesWidth)
{
    const StoreCase& c = GetParam();
    UI_PNL_ITEM_STRUCT item = MakeItem(54, c.dataType, { 0, 1, 0.1f, 0 }, {}, 3);
    ControlData record(&item, MakeRun(c.types64, c.fixedPoint, c.q));
    FakeModelMemory memory;
    std::memset(memory.cells, 0xA5, sizeof memory.cells);
    ASSERT_TRUE(record.Bind(memory.Lookup()));
    std::memset(memory.cells[3], 0xA5, 8); // the bind wrote the current value; start afresh
    BaseControl control(&record, nullptr);

    control.ValueChangedToParent(c.value);

    // NaN compares unequal to itself, so it needs its own check. The record keeps the value as
    // passed, fraction included, even where the store truncates or clamps it.
    if (std::isnan(c.value))
        EXPECT_TRUE(std::isnan(record.m_value));
    else
        EXPECT_EQ(record.m_value, c.value);
    const unsigned char* cell = memory.cells[3];
    for (int i = c.width; i < 8; ++i)
        EXPECT_EQ(cell[i], 0xA5) << "byte " << i << " past the variable was written";
    // Fixed-point cases have real set to false even for codes 2, 3 and 4, since their cells hold
    // scaled integers and are compared by width further down.
    if (c.real && c.width == 4)
        EXPECT_EQ(memory.As<float>(3), float(c.expectedReal));
    else if (c.real)
        EXPECT_EQ(memory.As<double>(3), c.expectedReal);
    else if (c.width == 1)
        EXPECT_EQ(memory.As<uint8_t>(3), uint8_t(c.expectedInt));
    else if (c.width == 2)
        EXPECT_EQ(memory.As<int16_t>(3), int16_t(c.expectedInt));
    else if (c.width == 4)
        EXPECT_EQ(memory.As<int32_t>(3), int32_t(c.expectedInt));
    else
        EXPECT_EQ(memory.As<int64_t>(3), c.expectedInt);
}

// The limits are widened to int64_t so that both widths fit expectedInt; the 4-byte comparison
// narrows them back without loss.
constexpr int64_t kI32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kI32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kI64Max = std::numeric_limits<int64_t>::max();
constexpr int64_t kI64Min = std::numeric_limits<int64_t>::min();

// Codes 2 and 5 take 4 bytes, or 8 with 64-bit types. The narrow integers keep their low bits:
// 40000 - 65536 = -25536. The wider ones clamp, and so does fixed point: 4.0 at q 30 is 2^32, past
// the int32 limit. For float64 the expected value is double(0.1f), not 0.1, because the value
// arrives as a float. Code 7 ignores fixed point, so 5.5 is stored as 5.
INSTANTIATE_TEST_SUITE_P(DataTypes, ValueChangedToParent,
    testing::Values(
        // name, code, 64-bit types, fixed point, q, value, width, int, real, is real
        StoreCase { "float32", 3, false, false, 0, 1.25f, 4, 0, 1.25, true },
        StoreCase { "float64", 4, false, false, 0, 0.1f, 8, 0, double(0.1f), true },
        StoreCase { "realIsFloat32", 2, false, false, 0, -2.5f, 4, 0, -2.5, true },
        StoreCase { "realIsFloat64With64BitTypes", 2, true, false, 0, 3.5f, 8, 0, 3.5, true },
        StoreCase { "integerIsInt32", 5, false, false, 0, 7.9f, 4, 7, 0, false },
        StoreCase { "integerIsInt64With64BitTypes", 5, true, false, 0, -7.9f, 8, -7, 0, false },
        StoreCase { "int32TruncatesTowardZero", 7, false, false, 0, 2.9f, 4, 2, 0, false },
        StoreCase { "int32NegativeTruncates", 7, false, false, 0, -1.7f, 4, -1, 0, false },
        StoreCase { "int32SaturatesHigh", 7, false, false, 0, 3.0e9f, 4, kI32Max, 0, false },
        StoreCase { "int32SaturatesLow", 7, false, false, 0, -3.0e9f, 4, kI32Min, 0, false },
        StoreCase { "int32NaNIsZero", 7, false, false, 0, kNaN, 4, 0, 0, false },
        StoreCase { "int16KeepsLow16Bits", 6, false, false, 0, 40000.0f, 2, -25536, 0, false },
        StoreCase { "int16Of70000", 6, false, false, 0, 70000.0f, 2, 4464, 0, false },
        StoreCase { "int16NaNIsZero", 6, false, false, 0, kNaN, 2, 0, 0, false },
        StoreCase { "int64FromSingle", 8, false, false, 0, 16777216.0f, 8, 16777216, 0, false },
        StoreCase { "int64SaturatesHigh", 8, false, false, 0, 1.0e19f, 8, kI64Max, 0, false },
        StoreCase { "int64SaturatesLow", 8, false, false, 0, -1.0e19f, 8, kI64Min, 0, false },
        StoreCase { "int64NaNIsZero", 8, false, false, 0, kNaN, 8, 0, 0, false },
        StoreCase { "byteKeepsLow8Bits", 9, false, false, 0, 200.0f, 1, 0xC8, 0, false },
        StoreCase { "byteOfNegative", 9, false, false, 0, -1.0f, 1, 0xFF, 0, false },
        StoreCase { "byteNaNIsZero", 9, false, false, 0, kNaN, 1, 0, 0, false },
        StoreCase { "fixedFloat32Q8", 3, false, true, 8, 1.5f, 4, 384, 0, false },
        StoreCase { "fixedFloat32Truncates", 3, false, true, 4, -0.99f, 4, -15, 0, false },
        StoreCase { "fixedFloat32Saturates", 3, false, true, 30, 4.0f, 4, kI32Max, 0, false },
        StoreCase { "fixedFloat32NaNIsZero", 3, false, true, 8, kNaN, 4, 0, 0, false },
        StoreCase { "fixedFloat64Q4", 4, false, true, 4, 0.5f, 8, 8, 0, false },
        StoreCase { "fixedRealWith64BitTypes", 2, true, true, 16, -2.0f, 8, -131072, 0, false },
        StoreCase { "fixedFloat64Saturates", 4, false, true, 62, 8.0f, 8, kI64Max, 0, false },
        StoreCase { "fixedInt32Unaffected", 7, false, true, 8, 5.5f, 4, 5, 0, false }),
    [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

TEST(ValueChangedToParentUnbound, onlyChangesTheCurrentValue)
{
    UI_PNL_ITEM_STRUCT item = MakeItem(54, 7);
    ControlData record(&item, MakeRun());
    BaseControl control(&record, nullptr);
    // Code 7 is stored as an integer, yet -1.7 is kept whole here: conversion belongs to the
    // store, and without a bound address there is none.
    control.ValueChangedToParent(-1.7f);
    EXPECT_EQ(record.m_value, -1.7f);
    EXPECT_EQ(record.ModelPointer(), nullptr);
}

TEST(ControlBinding, inputControlStoresItsValueAndDisplayOnlyTakesTheAddress)
{
    FakeModelMemory memory;
    memory.Set<float>(1, -9.0f);
    memory.Set<float>(2, -9.0f);
    UI_PNL_ITEM_STRUCT slider = MakeItem(54, 3, {}, {}, 1);
    ControlData input(&slider, MakeRun());
    // Has to come before Bind, which stores the current value, here the last argument 4, over the
    // -9 marker.
    input.SetSliderData(0, 10, 1, 4);
    ASSERT_TRUE(input.Bind(memory.Lookup()));
    EXPECT_FALSE(memory.lastWrite) << "the value goes through the control's own store";
    EXPECT_EQ(memory.As<float>(1), 4.0f);

    UI_PNL_ITEM_STRUCT meter = MakeItem(105, 3, {}, { 1, 1 }, 2);
    ControlData display(&meter, MakeRun());
    ASSERT_TRUE(display.Bind(memory.Lookup()));
    EXPECT_EQ(display.ModelPointer(), memory.cells[2]);
    // The marker survives: binding this control takes the address without storing anything.
    EXPECT_EQ(memory.As<float>(2), -9.0f);
}

TEST(ControlBinding, fixedPointInputIsStoredScaledAtBinding)
{
    FakeModelMemory memory;
    UI_PNL_ITEM_STRUCT item = MakeItem(54, 3, {}, {}, 1);
    ControlData record(&item, MakeRun(false, true, 8));
    record.SetSliderData(0, 10, 1, 1.5f);
    ASSERT_TRUE(record.Bind(memory.Lookup()));
    // 1.5 * 2^8 = 384, read as int32_t because fixed point turns the 4-byte real into a scaled
    // integer.
    EXPECT_EQ(memory.As<int32_t>(1), 384);
}

TEST(ControlBinding, unknownVariableStaysUnbound)
{
    FakeModelMemory memory;
    UI_PNL_ITEM_STRUCT item = MakeItem(51, 3, {}, {}, 99);
    ControlData record(&item, MakeRun());
    EXPECT_FALSE(record.Bind(memory.Lookup()));
    EXPECT_EQ(record.ModelPointer(), nullptr);
}

} // namespace
