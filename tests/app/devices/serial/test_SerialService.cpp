// The serial kind: serial blocks of a panel configuration make the USB and the Bluetooth link
// once each from their parameter tables, every block adds a serial-connection timer, the timer
// step reaches the Bluetooth link first, and the model's callback finds the link by its number.
#include "SerialLinkTestSupport.h"
#include "app/bridge/BridgeCallbacks.h"
#include "app/bridge/BridgeContext.h"
#include "app/core/ParaDlgData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "app/devices/DeviceServices.h"
#include "app/devices/serial/SerialBlockSettings.h"
#include "app/devices/serial/SerialService.h"
#include "app/devices/serial/SimAndroidSerial.h"

#include <QTimer>
#include <QWidget>
#include <list>
#include <memory>

using namespace SerialLinkTest;

namespace {

// A serial block's parameter entries as the configuration writes them: selector, send and
// receive sizes and period in group 0, USB index, baud and mode in group 1, the Bluetooth name
// and second identifier in group 2.
QString Entry(const char* group, const char* name, const QString& text, int number = 0)
{
    return QString("%1%%2%%3%%4").arg(group, name, text, QString::number(number));
}

QStringList SerialParameters(int selector, int sendSize, int receiveSize, int periodMs)
{
    return { Entry("General", "Type", "", selector), Entry("General", "Name", "link"),
        Entry("General", "Tx", QString::number(sendSize)),
        Entry("General", "Rx", QString::number(receiveSize)), Entry("General", "Spare", ""),
        Entry("General", "Spare", ""), Entry("General", "Period", QString::number(periodMs)),
        Entry("Usb", "Index", "0"), Entry("Usb", "Baud", "57600"), Entry("Usb", "Mode", "", 3),
        Entry("Bt", "Name", "HC-05"), Entry("Bt", "Address", "98:D3:31") };
}

class SerialKind : public testing::Test
{
protected:
    SerialKind()
    {
        CoreTest::MainWindow();
        TakeMessages();
        m_hub.Serial().SetLinkMaker(
            [this] { return std::make_unique<SimAndroidSerial>(m_activity); });
    }
    ~SerialKind() override { BridgeContextSlot::Detach(&m_context); }

    bool Build(const QStringList& parameters)
    {
        m_blocks.emplace_back();
        m_blocks.back().blk_id = 400;
        m_blocks.back().custom_type = kSerialBlock;
        m_blocks.back().blk_para_gen = parameters;
        return m_hub.OtherBlocks().Build(&m_blocks.back());
    }

    FakeActivity m_activity;
    QWidget m_window;
    DeviceServices m_hub { &m_window };
    BridgeContext m_context;
    std::list<UI_PNL_OTH_BLK_STRUCT> m_blocks;
};

TEST_F(SerialKind, parameterTables_feedTheLinksAndTheTimer)
{
    PARA_DLG_DATA* tables = nullptr;
    UI_PNL_OTH_BLK_STRUCT block;
    block.blk_para_gen = SerialParameters(1, 50, 70, 1500);
    tables = SimUIPnlHelper::GetParaData(&block);
    const SerialBlockSettings s = SerialBlockSettings::FromParameters(*tables);
    SimUIPnlHelper::DeleteParaData(tables);
    EXPECT_EQ(s.selector, 1);
    EXPECT_EQ(s.sendCapacity, 60);
    EXPECT_EQ(s.receiveCapacity, 80);
    EXPECT_EQ(s.reconnectPeriodMs, 1500);
    EXPECT_EQ(s.usbDeviceIndex, 0);
    EXPECT_EQ(s.usbBaud, 57600);
    EXPECT_EQ(s.usbMode, 3);
    EXPECT_EQ(s.btName, "HC-05");
    EXPECT_EQ(s.btSecond, "98:D3:31");
}

TEST_F(SerialKind, shortOrOutOfRangeTables_readAsZeroAndStayInRange)
{
    PARA_DLG_DATA empty;
    const SerialBlockSettings none = SerialBlockSettings::FromParameters(empty);
    EXPECT_EQ(none.selector, 0);
    EXPECT_EQ(none.sendCapacity, SerialBlockSettings::kCapacityMargin);
    EXPECT_TRUE(none.btName.isEmpty());

    UI_PNL_OTH_BLK_STRUCT block;
    block.blk_para_gen = SerialParameters(0, 2147483647, -100, 10);
    PARA_DLG_DATA* tables = SimUIPnlHelper::GetParaData(&block);
    const SerialBlockSettings wide = SerialBlockSettings::FromParameters(*tables);
    SimUIPnlHelper::DeleteParaData(tables);
    EXPECT_EQ(wide.sendCapacity, 2147483647);
    EXPECT_EQ(wide.receiveCapacity, 0);
}

TEST_F(SerialKind, eachLinkOnce_andATimerForEveryBlock)
{
    EXPECT_TRUE(Build(SerialParameters(0, 50, 54, 500)));
    EXPECT_FALSE(Build(SerialParameters(0, 10, 10, 600))); // a second USB block: its timer only
    EXPECT_TRUE(Build(SerialParameters(1, 20, 20, 700)));
    EXPECT_FALSE(Build(SerialParameters(2, 20, 20, 800))); // no such link: its timer only
    EXPECT_TRUE(m_hub.OtherBlocks().Notice().Reported().isEmpty());
    EXPECT_EQ(m_activity.Calls(),
        (std::vector<std::string> {
            "usb open 4660 22136 57600 3 0", "bt connect HC-05 98:D3:31" }));
    EXPECT_EQ(m_hub.Timers().SerialTimerCount(), 4);
    EXPECT_EQ(m_hub.Timers().SerialTimer()->interval(), 800);
    EXPECT_TRUE(m_hub.Timers().SerialTimer()->isActive());

    m_context.devices = &m_hub;
    BridgeContextSlot::Attach(&m_context);
    unsigned char buffer[100] = {};
    EXPECT_EQ(SimProcessSerial(buffer, 100, true, 0), 60); // the USB link's send size + 10
    EXPECT_EQ(SimProcessSerial(buffer, 100, true, 1), 30);
    EXPECT_EQ(SimProcessSerial(buffer, 100, true, 2), 0);
    EXPECT_EQ(SimProcessSerial(buffer, 100, true, -1), 0);
}

TEST_F(SerialKind, timerStep_checksTheBluetoothLinkFirst_thenUsb)
{
    m_activity.RefuseOpens(true); // neither opens, so each step opens both again
    Build(SerialParameters(0, 50, 54, 100000));
    Build(SerialParameters(1, 20, 20, 100000));
    m_hub.EnsureSerialConnected();
    EXPECT_EQ(m_activity.Calls(),
        (std::vector<std::string> { "usb open 4660 22136 57600 3 0", "bt connect HC-05 98:D3:31",
            "bt connect HC-05 98:D3:31", "usb open 4660 22136 57600 3 0" }));
    EXPECT_TRUE(m_hub.Timers().SerialTimer()->isActive());
    EXPECT_GT(m_hub.Timers().SerialTimer()->remainingTime(), 50000); // started its period again
}

} // namespace
