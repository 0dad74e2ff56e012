// Camera blocks of the panel (code 10061) through the device hub: the block's parameters, a
// camera that this machine does not have, and the virtual camera that the setting names, whose
// frames reach the model's camera callback.
#include "CameraTestSupport.h"
#include "app/bridge/BridgeCallbacks.h"
#include "app/bridge/BridgeContext.h"
#include "app/core/UiPnlData.h"
#include "app/devices/DeviceServices.h"
#include "app/devices/camera/CameraService.h"
#include "app/devices/camera/SimCam.h"
#include "platform/devices/CameraList.h"

#include <QMainWindow>
#include <gtest/gtest.h>
#include <list>

using namespace CameraTest;

namespace {

class CameraBlocks : public testing::Test
{
protected:
    CameraBlocks()
    {
        CoreTest::MainWindow();
        Messages();
        qputenv(QorvPlatform::kVirtualCameraEnv, QorvPlatform::kVirtualCameraPattern);
        m_window.setCentralWidget(new Host);
        m_window.show();
        m_count
            = QorvPlatform::SystemCameraList(QorvPlatform::kVirtualCameraPattern).Cameras().size();
    }
    ~CameraBlocks() override
    {
        BridgeContextSlot::Detach(&m_context);
        qunsetenv(QorvPlatform::kVirtualCameraEnv);
    }

    // A camera block: index, capture size, output size, then the six floats and the number.
    const UI_PNL_OTH_BLK_STRUCT* Block(int index, int outWidth, int outHeight)
    {
        m_blocks.emplace_back();
        UI_PNL_OTH_BLK_STRUCT& block = m_blocks.back();
        block.custom_type = kCameraBlock;
        block.blk_para = QStringList { QString::number(index), "320", "240" };
        const int values[] = { index, 320, 240, outWidth, outHeight };
        for (int i = 0; i < 5; ++i)
            block.blk_para_gen << "Camera%e" + QString::number(i) + "%" + QString::number(values[i])
                    + "%0";
        for (int i = 0; i < 7; ++i)
            block.blk_para_gen << "Lens%f" + QString::number(i) + "%0.5%0";
        return &block;
    }

    QMainWindow m_window;
    DeviceServices m_hub { &m_window };
    BridgeContext m_context;
    std::list<UI_PNL_OTH_BLK_STRUCT> m_blocks;
    int m_count = 0;
};

TEST_F(CameraBlocks, anIndexWithoutACameraIsReportedAndDropped)
{
    m_hub.BuildOtherBlock(Block(m_count, 64, 48));
    m_hub.BuildOtherBlock(Block(-1, 64, 48));
    EXPECT_TRUE(m_hub.Cameras().CameraIndexes().empty());
    EXPECT_EQ(Messages(),
        QStringList({ QString("3 Camera with index %1 cannot be detected").arg(m_count),
            "3 Camera with index -1 cannot be detected" }));
}

TEST_F(CameraBlocks, theVirtualCameraServesTheModelsCallback)
{
    const int index = m_count - 1; // the virtual camera comes after the device's cameras
    m_hub.BuildOtherBlock(Block(index, 64, 48));
    ASSERT_EQ(m_hub.Cameras().CameraIndexes(), std::vector<int> { index });
    SimCam* camera = m_hub.Cameras().Camera(index);
    ASSERT_NE(camera, nullptr);
    // The viewfinder's container went into the central widget's layout.
    EXPECT_EQ(m_window.centralWidget()->layout()->count(), 2);
    m_context.devices = &m_hub;
    BridgeContextSlot::Attach(&m_context);
    std::vector<unsigned char> buffer(64 * 48 * 3);
    EXPECT_EQ(SimGetCamData(index, buffer.data(), int(buffer.size())), 0);
    ASSERT_TRUE(WaitFor([&] { return camera->FramesDelivered() == 1; }));
    EXPECT_EQ(SimGetCamData(index, buffer.data(), int(buffer.size())), 64 * 48 * 3);
    EXPECT_EQ(SimGetCamData(index + 1, buffer.data(), int(buffer.size())), 0);
    EXPECT_EQ(Messages(), QStringList());
}

} // namespace
