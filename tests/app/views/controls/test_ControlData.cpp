/*
 * Checks how a ControlData record is filled from a panel item and which value it goes back to on
 * reset, without any real control widget. Records are built from MakeItem and MakeRun directly, or
 * through ControlRecords::AddRecord where the item's own lists of reals and integers have to be
 * read. The parameterized suites run one test body over tables of type codes, block types and
 * short lists. The reset tests put a counting widget into m_widget to see whether ResetData goes
 * on to SetDefaults.
 */
#include "ControlTestSupport.h"
#include "app/views/controls/BaseControl.h"
#include "app/views/controls/ControlRecords.h"

#include <gtest/gtest.h>

namespace {

struct MappingCase
{
    const char* name;
    int code;
    // Decides the outcome for the generic codes: 2 becomes 4 with the flag and 3 without, 5
    // becomes 8 or 7. The cases with 6 and 9 keep their code.
    bool types64;
    int expected;
};

class DataTypeMapping : public testing::TestWithParam<MappingCase>
{
};

TEST_P(DataTypeMapping, genericCodesFollowThe64BitFlag)
{
    const MappingCase& c = GetParam();
    UI_PNL_ITEM_STRUCT item = MakeItem(54, c.code);
    ControlData record(&item, MakeRun(c.types64));
    EXPECT_EQ(record.m_dataType, c.expected);
}

// GoogleTest builds test names from the lambda's result, so a new case needs a unique name made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Codes, DataTypeMapping,
    testing::Values(MappingCase { "realWith64Bit", 2, true, 4 },
        MappingCase { "realWithout64Bit", 2, false, 3 },
        MappingCase { "integerWith64Bit", 5, true, 8 },
        MappingCase { "integerWithout64Bit", 5, false, 7 },
        MappingCase { "int16Stays", 6, true, 6 }, MappingCase { "byteStays", 9, false, 9 }),
    [](const testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

TEST(ControlData, constructionCopiesTheItemAndStartsUnbound)
{
    UI_PNL_ITEM_STRUCT item = MakeItem(104, 3, {}, {}, 7, "Speed");
    ControlData record(&item, MakeRun());
    EXPECT_EQ(record.m_name, "Speed");
    EXPECT_EQ(record.m_units, "N");
    EXPECT_EQ(record.m_blockId, 7);
    EXPECT_EQ(record.m_blockType, 104);
    EXPECT_EQ(record.ModelPointer(), nullptr);
    EXPECT_EQ(record.m_value, 0.0f);
    EXPECT_EQ(record.m_scaleEnd, 1.0f);
    EXPECT_EQ(record.m_scaleStart, -1.0f);
}

TEST(ControlData, inputSettersSetTheirCurrentValueAndShape)
{
    UI_PNL_ITEM_STRUCT item = MakeItem(54, 3);
    ControlData record(&item, MakeRun());
    // The arguments run minimum, maximum, step, initial value; the last one becomes m_value.
    record.SetSliderData(-1, 1, 0.5f, 0.5f);
    EXPECT_EQ(record.m_value, 0.5f);
    EXPECT_EQ(record.m_dimCount, 2);
    EXPECT_EQ(record.m_dims[0], 1);
    // m_value takes the state, 1, and not the "on" value 5.
    record.SetSwitchData(5, 0, 1);
    EXPECT_EQ(record.m_value, 1.0f);
    // Neither 3 nor 2 may show up in m_value: the 1 expected next is still the one left by the
    // switch call.
    record.SetPushButtonData(3, 2);
    EXPECT_EQ(record.m_value, 1.0f) << "the push button leaves the current value";
}

TEST(ControlData, dialKeepsAtMost32PositionsAndNoneForANegativeCount)
{
    UI_PNL_ITEM_STRUCT item = MakeItem(53, 3);
    ControlData record(&item, MakeRun());
    // Each entry equals its own index, so finding 31 in the last slot proves that the first 32
    // entries were kept and in order.
    float positions[40];
    for (int i = 0; i < 40; ++i)
        positions[i] = float(i);
    record.SetDialData(40, positions, 2);
    EXPECT_EQ(record.m_dialCount, 32);
    EXPECT_EQ(record.m_dialPositions[31], 31.0f);
    EXPECT_EQ(record.m_value, 2.0f);
    // Follows a call that left 32 positions, so the 0 shows that a negative count clears the old
    // one.
    record.SetDialData(-4, positions, 0);
    EXPECT_EQ(record.m_dialCount, 0);
}

TEST(ControlData, analogMeterWithOneRealKeepsTheDefaultScale)
{
    // A scale needs two reals. With one, the 5 is not taken as the scale end and both defaults
    // stay.
    UI_PNL_ITEM_STRUCT one = MakeItem(104, 3, { 5 }, { 1, 1 });
    ControlData record(&one, MakeRun());
    record.SetAnalogMeter(&one);
    EXPECT_EQ(record.m_scaleEnd, 1.0f);
    EXPECT_EQ(record.m_scaleStart, -1.0f);
    // The scale end comes first in the list and the start second.
    UI_PNL_ITEM_STRUCT two = MakeItem(104, 3, { 5, -5 }, { 1, 1 });
    record.SetAnalogMeter(&two);
    EXPECT_EQ(record.m_scaleEnd, 5.0f);
    EXPECT_EQ(record.m_scaleStart, -5.0f);
}

TEST(ControlData, dimensionsStopAtFourAndAtTheEndOfTheList)
{
    // The first integer announces six dimensions and the dimensions follow it. Four are kept, 2,
    // 3, 4 and 5, so the last slot holds 5.
    UI_PNL_ITEM_STRUCT many = MakeItem(105, 3, {}, { 6, 2, 3, 4, 5, 6, 7 });
    ControlData record(&many, MakeRun());
    record.SetDigitalMeter(&many);
    EXPECT_EQ(record.m_dimCount, 4);
    EXPECT_EQ(record.m_dims[3], 5);
    // Announces three dimensions but lists one, so the count drops to 1. Slot 1 must read 0 and
    // not the 3 left there by the previous call.
    UI_PNL_ITEM_STRUCT short_ = MakeItem(105, 3, {}, { 3, 8 });
    record.SetSetValueData(&short_);
    EXPECT_EQ(record.m_dimCount, 1);
    EXPECT_EQ(record.m_dims[0], 8);
    EXPECT_EQ(record.m_dims[1], 0);
}

// Counts SetDefaults calls, to see which kinds ResetData reaches.
class CountingControl : public BaseControl
{
public:
    using BaseControl::BaseControl;
    void SetDefaults() override { ++defaults; }
    int defaults = 0;
};

struct ResetCase
{
    const char* name;
    int blockType;
    float expected;
    bool reachesWidget;
};

class ResetData : public testing::TestWithParam<ResetCase>
{
};

TEST_P(ResetData, setsTheKindsResetValueThenTheWidgetsDefaults)
{
    const ResetCase& c = GetParam();
    UI_PNL_ITEM_STRUCT item = MakeItem(c.blockType, 3);
    ControlData record(&item, MakeRun());
    // Gives every possible source of a reset value its own number: 4, 0.25, 1, 2, and 77 for an
    // untouched value. The result then tells which field ResetData read for the block type.
    record.SetPushButtonData(9, 4);
    record.m_sliderInitial = 0.25f;
    record.m_switchState = 1;
    record.m_dialDefault = 2;
    record.m_value = 77.0f;
    CountingControl widget(&record, nullptr);
    record.m_widget = &widget;
    record.ResetData();
    EXPECT_EQ(record.m_value, c.expected);
    EXPECT_EQ(widget.defaults, c.reachesWidget ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(BlockTypes, ResetData,
    testing::Values(ResetCase { "pushButtonNormalValue", 51, 4.0f, true },
        ResetCase { "switchDefaultState", 52, 1.0f, true },
        ResetCase { "rotaryDefaultIndex", 53, 2.0f, true },
        ResetCase { "sliderInitialValue", 54, 0.25f, true },
        ResetCase { "keyboardZero", 55, 0.0f, true },
        ResetCase { "digitalMeterZero", 105, 0.0f, true },
        ResetCase { "setValueZero", 357, 0.0f, true },
        ResetCase { "plotItemUntouched", 101, 77.0f, false }),
    [](const testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

TEST(ControlData, resetWithoutWidgetOnlySetsTheValue)
{
    UI_PNL_ITEM_STRUCT item = MakeItem(104, 3);
    ControlData record(&item, MakeRun());
    // Starts away from 0, so the 0 below can only come from the reset; m_widget is not set here.
    record.m_value = 3.0f;
    record.ResetData();
    EXPECT_EQ(record.m_value, 0.0f);
}

// Items whose lists are shorter than their kind reads: nothing is read past the lists.
struct ShortListCase
{
    const char* name;
    int blockType;
    QVector<float> reals;
    QVector<int32_t> ints;
};

class ShortLists : public testing::TestWithParam<ShortListCase>
{
};

TEST_P(ShortLists, readAsZeroPastTheirEnd)
{
    const ShortListCase& c = GetParam();
    UI_PNL_ITEM_STRUCT item = MakeItem(c.blockType, 3, c.reals, c.ints);
    ControlRecords records { QString() };
    // Goes through AddRecord because it picks the reading of the lists by block type, which a
    // direct constructor call would skip.
    ControlData* record = records.AddRecord(&item, MakeRun());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_dimCount, 2);
    // For the rotary that announces 5 positions but lists 2 reals, at most 2 may be counted; for a
    // kind without reals the count must be 0.
    EXPECT_LE(record->m_dialCount, c.reals.size());
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShortLists,
    testing::Values(ShortListCase { "pushButtonWithoutReals", 51, {}, {} },
        ShortListCase { "switchWithoutState", 52, { 1, 0 }, {} },
        ShortListCase { "sliderWithTwoReals", 54, { 0, 1 }, {} },
        ShortListCase { "rotaryAnnouncingMoreThanItLists", 53, { 1, 2 }, { 5, 0 } },
        ShortListCase { "rotaryWithoutInts", 53, { 1, 2 }, {} }),
    [](const testing::TestParamInfo<ShortListCase>& info) { return std::string(info.param.name); });

TEST(ControlRecords, rotaryTakesItsPositionsFromTheReals)
{
    // The integers are the position count and the default index. Three of the four reals are
    // taken, 0, 10 and 20, and the 30 is left out.
    UI_PNL_ITEM_STRUCT item = MakeItem(53, 3, { 0, 10, 20, 30 }, { 3, 1 });
    ControlRecords records { QString() };
    ControlData* record = records.AddRecord(&item, MakeRun());
    EXPECT_EQ(record->m_dialCount, 3);
    EXPECT_EQ(record->m_dialPositions[2], 20.0f);
    EXPECT_EQ(record->m_dialDefault, 1);
}

} // namespace
