/*
 * Checks the colours that ColorChooser hands out, both in sequence and after a reset. The
 * parameterised test builds a fresh chooser for each call number and replays the calls from the
 * start, so a case depends on no other case. Expected values come from one table, with its tail
 * repeated for later calls.
 */
#include "app/views/ColorChooser.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Rgb
{
    int r, g, b;
};

// The sequence of a new chooser, call by call; from call 8 on the last six repeat for ever.
const std::vector<Rgb> kSequence = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 0, 255, 255 },
    { 255, 0, 255 }, { 255, 255, 0 }, { 191, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 0, 255, 255 },
    { 191, 0, 255 }, { 191, 255, 0 }, { 191, 0, 0 } };

class ColorSequence : public testing::TestWithParam<size_t>
{
};

TEST_P(ColorSequence, callGivesItsColour)
{
    ColorChooser chooser;
    const size_t call = GetParam();
    QColor colour;
    for (size_t i = 0; i <= call; ++i)
        colour = chooser.ChooseNextColor();
    // Index 7, the eighth call, opens the repeating block of six. Call index 13 is past the
    // table's 13 entries, so it maps to 7 + (13 - 7) % 6 = 7, green again.
    const Rgb& expected = call < kSequence.size() ? kSequence[call] : kSequence[7 + (call - 7) % 6];
    EXPECT_EQ(colour, QColor(expected.r, expected.g, expected.b)) << "call " << call + 1;
    EXPECT_EQ(colour.alpha(), 255);
}

INSTANTIATE_TEST_SUITE_P(Calls, ColorSequence, testing::Range<size_t>(0, 31),
    [](const testing::TestParamInfo<size_t>& info) {
        return "call" + std::to_string(info.param + 1);
    });

TEST(ColorChooser, resetStartsTheSequenceAgain)
{
    ColorChooser chooser;
    // Nine calls leave the chooser inside the repeating part, so red and green afterwards can only
    // come from the reset.
    for (int i = 0; i < 9; ++i)
        chooser.ChooseNextColor();
    chooser.Reset();
    EXPECT_EQ(chooser.ChooseNextColor(), QColor(255, 0, 0));
    EXPECT_EQ(chooser.ChooseNextColor(), QColor(0, 255, 0));
}

} // namespace
