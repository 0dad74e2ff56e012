/*
 * Checks the arithmetic and the limits of AudioBlockFormat with no sound device involved. One
 * table holds formats that are accepted, with their byte rate and buffer sizes; another holds
 * formats that are refused, with the exact text Problem gives. A last test covers the text for a
 * format.
 */
#include "app/devices/audio/logic/AudioBlockFormat.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct SizeCase
{
    // Becomes the suffix of the test's name, so it must be unique within the table and made of
    // letters and digits.
    const char* name;
    AudioBlockFormat format;
    int64_t byteRate;
    int64_t source;
    int64_t sink;
};

class BufferSizes : public testing::TestWithParam<SizeCase>
{
};

TEST_P(BufferSizes, followFromTheByteRateAndTheInterval)
{
    const SizeCase& c = GetParam();
    // The sizes are only compared for formats that Problem does not object to.
    EXPECT_EQ(c.format.Problem(), QString());
    EXPECT_EQ(c.format.ByteRate(), c.byteRate);
    EXPECT_EQ(c.format.SourceBufferBytes(), c.source);
    EXPECT_EQ(c.format.SinkBufferBytes(), c.sink);
}

// The byte rate is channels x bits / 8 x rate: 2 x 2 x 44100 = 176400. An interval of 100 ms is
// then 17640 bytes; the source buffer is 1.2 times that, 21168, and the sink buffer twice that,
// 35280.
INSTANTIATE_TEST_SUITE_P(Formats, BufferSizes,
    testing::Values(
        SizeCase { "stereo16bit44100Hz100ms", { 2, 16, 44100, 100 }, 176400, 21168, 35280 },
        SizeCase { "mono8bit8000Hz50ms", { 1, 8, 8000, 50 }, 8000, 480, 800 },
        SizeCase { "mono16bit16000Hz20ms", { 1, 16, 16000, 20 }, 32000, 768, 1280 },
        // 1.2 x 7 / 1000 x 6 x 11025 = 555.66: truncated toward zero.
        SizeCase { "threeChannels11025Hz7ms", { 3, 16, 11025, 7 }, 66150, 555, 926 }),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

struct ProblemCase
{
    const char* name;
    AudioBlockFormat format;
    const char* problem;
};

class RefusedFormats : public testing::TestWithParam<ProblemCase>
{
};

TEST_P(RefusedFormats, areNamedBeforeAnythingIsSized)
{
    EXPECT_EQ(GetParam().format.Problem(), QString(GetParam().problem));
}

// In the first five rows one value is out of range and the rest are valid, so the text can only
// name that one. In the last row every value is at the top of its own range, and only the buffer
// computed from them is too large.
INSTANTIATE_TEST_SUITE_P(Blocks, RefusedFormats,
    testing::Values(
        ProblemCase { "noChannels", { 0, 16, 8000, 50 }, "0 channels (1 to 32 are taken)" },
        ProblemCase { "negativeChannels", { -2, 16, 8000, 50 }, "-2 channels (1 to 32 are taken)" },
        ProblemCase { "twelveBitSamples", { 1, 12, 8000, 50 },
            "12-bit samples (8, 16, 24 or 32 bits are taken)" },
        ProblemCase { "rateBelowTheRange", { 1, 16, 999, 50 },
            "a sample rate of 999 Hz (1000 to 384000 Hz are taken)" },
        ProblemCase {
            "noInterval", { 1, 16, 8000, 0 }, "an interval of 0 ms (1 to 10000 ms are taken)" },
        // 2 x 10 s x 32 channels x 4 bytes x 384000 Hz would be almost a gigabyte.
        ProblemCase { "bufferPastTheBound", { 32, 32, 384000, 10000 },
            "a buffer of 983040000 bytes (at most 16777216 are taken)" }),
    [](const testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

TEST(AudioBlockFormat, textNamesChannelsBitsAndRate)
{
    // The noun is singular for one channel, and the interval is not part of the text.
    EXPECT_EQ(AudioBlockFormat({ 1, 8, 8000, 50 }).Text(), "1 channel, 8 bits, 8000 Hz");
    EXPECT_EQ(AudioBlockFormat({ 2, 16, 44100, 100 }).Text(), "2 channels, 16 bits, 44100 Hz");
}

} // namespace
