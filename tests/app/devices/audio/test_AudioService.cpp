// The audio kind's factories: the block's parameters checked before a device is made, one source
// and one sink at most, and the callbacks answering 0 without them.
#include "CoreTestSupport.h"
#include "SoundServer.h"
#include "app/core/ParaDlgData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "app/devices/OtherBlockTable.h"
#include "app/devices/audio/AudioService.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The messages since the last call, one a line, each after its level.
std::string Messages()
{
    QStringList texts;
    // TakeAll empties the queue, so a message is returned once and the next call starts afresh.
    for (const LogMessage& message : DataSingleton::Inst()->Messages().TakeAll())
        texts << QString("%1 %2").arg(message.level).arg(message.text);
    return texts.join("\n").toStdString();
}

int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// An audio block as "simpnl.cfg" gives it: group "Audio" with a device name and the four values.
UI_PNL_OTH_BLK_STRUCT Block(int code, uint32_t id, const QStringList& values)
{
    UI_PNL_OTH_BLK_STRUCT block;
    block.blk_id = id;
    block.custom_type = code;
    // The device name takes entry 0 of the group, which puts channels, bits, rate and interval at
    // entries 1 to 4.
    block.blk_para_gen << "Audio%Device%default%0";
    const char* names[] = { "Channels", "Bits", "Rate", "Interval" };
    // Fewer than four values leave out the last entries, which is how a test makes an incomplete
    // block.
    for (int i = 0; i < values.size(); ++i)
        block.blk_para_gen << "Audio%" + QString(names[i % 4]) + "%" + values[i] + "%0";
    return block;
}

class AudioKind : public testing::Test
{
protected:
    AudioKind()
    {
        CoreTest::MainWindow();
        // The factories must be in the table before a test calls Build. m_audio is declared after
        // m_table and so is destroyed first, while the table still exists.
        m_audio.InstallFactories(m_table);
        // Drops what was logged so far, so that a test can compare the complete text of its own
        // messages.
        Messages();
    }

    OtherBlockTable m_table;
    AudioService m_audio;
};

struct RefusedCase
{
    const char* name;
    QStringList values;
    const char* said;
};

class RefusedAudioBlocks : public AudioKind, public testing::WithParamInterface<RefusedCase>
{
};

TEST_P(RefusedAudioBlocks, makeNoDeviceAndSayWhy)
{
    // Source and sink get the same values, so the reason must be worded alike for both and only
    // the consequence differs.
    const UI_PNL_OTH_BLK_STRUCT source = Block(kAudioSourceBlock, 270, GetParam().values);
    const UI_PNL_OTH_BLK_STRUCT sink = Block(kAudioSinkBlock, 271, GetParam().values);
    EXPECT_FALSE(m_table.Build(&source));
    EXPECT_FALSE(m_table.Build(&sink));
    EXPECT_FALSE(m_audio.HasSource());
    EXPECT_FALSE(m_audio.HasSink());
    const std::string said = GetParam().said;
    // Compares the whole text, so an extra message or a changed order fails as well. The source
    // comes first because it is built first.
    EXPECT_EQ(Messages(),
        "3 Audio source block 270: " + said + "; the model reads no audio\n"
            + "3 Audio sink block 271: " + said + "; the model plays no audio");
    // Filled with 7 to show that GetData does not touch the buffer when there is no source.
    unsigned char buffer[4] = { 7, 7, 7, 7 };
    EXPECT_EQ(m_audio.GetData(buffer, 4), 0);
    EXPECT_EQ(m_audio.SetData(buffer, 4), 0);
    EXPECT_EQ(buffer[0], 7);
    // The refusal is told by the audio messages alone; the table's own notice must not report
    // these blocks too.
    EXPECT_TRUE(m_table.Notice().Reported().isEmpty());
}

// "two" does not parse and is read as 0, so it fails the channel range. With three values the
// group ends at entry 3, and entry 4, the interval, is reported as lacking.
INSTANTIATE_TEST_SUITE_P(Parameters, RefusedAudioBlocks,
    testing::Values(RefusedCase { "twelveBits", { "1", "12", "8000", "50" },
                        "it asks for 12-bit samples (8, 16, 24 or 32 bits are taken)" },
        RefusedCase { "channelsNotANumber", { "two", "16", "8000", "50" },
            "it asks for 0 channels (1 to 32 are taken)" },
        RefusedCase { "hugeInterval", { "2", "16", "48000", "100000" },
            "it asks for an interval of 100000 ms (1 to 10000 ms are taken)" },
        RefusedCase {
            "noInterval", { "1", "16", "8000" }, "its parameters lack group 0, entry 4" }),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(AudioKind, onlyTheFirstSourceAndTheFirstSinkBlockMakeADevice)
{
    // Unlike the refusals above, this test makes real devices and so needs the sound server.
    if (!SoundTest::PulseServer::Shared().IsRunning())
        GTEST_SKIP() << "no sound server: " << SoundTest::PulseServer::Shared().Why().toStdString();
    const UI_PNL_OTH_BLK_STRUCT first = Block(kAudioSourceBlock, 270, { "1", "16", "16000", "50" });
    // The values are valid, so being the second source is the only reason to refuse this block.
    const UI_PNL_OTH_BLK_STRUCT second = Block(kAudioSourceBlock, 272, { "2", "16", "8000", "20" });
    const UI_PNL_OTH_BLK_STRUCT sink = Block(kAudioSinkBlock, 271, { "1", "16", "16000", "50" });
    EXPECT_TRUE(m_table.Build(&first));
    EXPECT_FALSE(m_table.Build(&second));
    EXPECT_TRUE(m_table.Build(&sink));
    // Even the same block built again is refused while a sink exists.
    EXPECT_FALSE(m_table.Build(&sink));
    EXPECT_TRUE(m_audio.HasSource());
    EXPECT_TRUE(m_audio.HasSink());
    const std::string messages = Messages();
    // One opening message for each direction shows that the refused blocks opened no further
    // stream.
    EXPECT_EQ(Count(messages, " records "), 1) << messages;
    EXPECT_EQ(Count(messages, " plays "), 1) << messages;
    unsigned char block[320] = {};
    // At 16000 Hz, 16 bits and one channel, 320 bytes are 10 ms. That fits the 3200-byte buffer of
    // a 50 ms sink, so the block is taken whole; a sink that was not started would return 0.
    EXPECT_EQ(m_audio.SetData(block, 320), 320); // the sink was started by its factory
}

} // namespace
