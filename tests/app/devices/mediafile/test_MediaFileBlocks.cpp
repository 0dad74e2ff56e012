// Media-file blocks of the panel (code 10066) through the device hub: the block's parameters, a
// file that is not there, the model's media-file callbacks and the pause action.
#include "MediaTestSupport.h"
#include "app/bridge/BridgeCallbacks.h"
#include "app/bridge/BridgeContext.h"
#include "app/core/UiPnlData.h"
#include "app/devices/DeviceServices.h"
#include "app/devices/mediafile/MediaFileService.h"
#include "app/devices/mediafile/SimAVFileRead.h"

#include <QMainWindow>
#include <QMediaPlayer>
#include <gtest/gtest.h>
#include <list>

using namespace MediaTest;

namespace {

// Drives panel blocks through a real device hub, from the parameter strings up to the callbacks
// the model uses. Block() builds a block, BuildOtherBlock() turns it into a reader, and the hub
// hands that reader out by block id. The constructor drains messages left by earlier tests, so the
// exact list comparison sees this test's own. The destructor detaches the context before the
// members it refers to are destroyed.
class MediaFileBlocks : public testing::Test
{
protected:
    MediaFileBlocks()
    {
        CoreTest::MainWindow();
        Messages();
        m_window.setCentralWidget(new QWidget);
    }
    ~MediaFileBlocks() override { BridgeContextSlot::Detach(&m_context); }

    // A media-file block: file, video and audio flags; width, height, pixel type; four more.
    const UI_PNL_OTH_BLK_STRUCT* Block(uint32_t id, const QString& file, int pixelType)
    {
        m_blocks.emplace_back();
        UI_PNL_OTH_BLK_STRUCT& block = m_blocks.back();
        block.blk_id = int(id);
        block.custom_type = kMediaFileBlock;
        block.blk_para_gen = QStringList { "File%name%" + file + "%0", "File%video%1%1",
            "File%audio%0%0", "Frame%width%160%0", "Frame%height%120%0",
            "Frame%pixel type%" + QString::number(pixelType) + "%" + QString::number(pixelType),
            "More%a%1%0", "More%b%2%0", "More%c%3%0", "More%d%4%0" };
        return &block;
    }

    QMainWindow m_window;
    // Declared after the window it points to, so it is destroyed first.
    DeviceServices m_hub { &m_window };
    BridgeContext m_context;
    // A list keeps its elements in place as it grows, so the pointers Block() has handed out stay
    // valid; a vector could move them.
    std::list<UI_PNL_OTH_BLK_STRUCT> m_blocks;
};

TEST_F(MediaFileBlocks, aBlockWithoutItsFileIsReportedAndDropped)
{
    m_hub.BuildOtherBlock(Block(40, "gone.mkv", 2));
    EXPECT_EQ(m_hub.MediaFiles().ReaderCount(), 0);
    EXPECT_EQ(Messages(), QStringList { "3 BlockID: 40: Media file gone.mkv cannot be found." });
}

TEST_F(MediaFileBlocks, theModelsCallbacksReachTheReaderOfTheirBlock)
{
    m_hub.BuildOtherBlock(Block(41, Clip(), 3));
    ASSERT_EQ(m_hub.MediaFiles().ReaderCount(), 1);
    SimAVFileRead* reader = m_hub.MediaFiles().FileReader(41);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->NominalFrameBytes(), 160 * 120 * 4);
    // The callbacks take only a block id, so the hub has to be reachable through the attached
    // context before the first of them runs.
    m_context.devices = &m_hub;
    BridgeContextSlot::Attach(&m_context);

    std::vector<unsigned char> buffer(160 * 120 * 4);
    EXPECT_EQ(SimGetAVFileImg(42, buffer.data(), int(buffer.size())), 0) << "no such block";
    // This first call returns the nominal size, 76800 bytes, before a frame exists and asks for
    // one; the picture itself arrives with the call after the wait.
    EXPECT_EQ(SimGetAVFileImg(41, buffer.data(), int(buffer.size())), 160 * 120 * 4);
    ASSERT_TRUE(WaitFor([&] { return reader->FramesDelivered() == 1; }));
    EXPECT_EQ(SimGetAVFileImg(41, buffer.data(), int(buffer.size())), 160 * 120 * 4);
    EXPECT_LE(ClosestReference(buffer.data(), 160, 120, 3).meanDifference, 1.5);

    // The pause action pauses it; the model's start and stop reach it.
    m_hub.Pause();
    EXPECT_TRUE(WaitFor([&] { return reader->PlayerState() == QMediaPlayer::PausedState; }));
    SimStartAVFile(41);
    EXPECT_TRUE(WaitFor([&] { return reader->PlayerState() == QMediaPlayer::PlayingState; }));
    SimStopAVFile(41);
    EXPECT_TRUE(WaitFor([&] { return reader->PlayerState() == QMediaPlayer::StoppedState; }));
}

} // namespace
