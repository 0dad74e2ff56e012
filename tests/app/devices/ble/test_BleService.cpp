// The BLE block of the panel configuration: its parameter groups become the client's settings,
// and only the first BLE block makes a client.
#include "CoreTestSupport.h"
#include "app/core/ParaDlgData.h"
#include "app/core/UiPnlData.h"
#include "app/devices/DeviceServices.h"
#include "app/devices/ble/BleBlockSettings.h"
#include "app/devices/ble/BleService.h"
#include "app/devices/ble/SimBleClient.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// "group%name%text%number" entries as the panel file holds them.
QStringList BleBlockParameters()
{
    QStringList entries;
    // G0.E4 and G0.E6 are read by their numbers: 1 and 1 (the window flag).
    const QStringList first = { "4", "8", "5", "3", "x", "2", "0" };
    for (int i = 0; i < first.size(); ++i)
        entries << "Scan%e" + QString::number(i) + "%" + first[i] + "%"
                + (i == 4 || i == 6 ? "1" : "0");
    for (int group = 1; group <= 3; ++group)
        for (int i = 0; i < 8; ++i)
            entries << "List" + QString::number(group) + "%e%t" + QString::number(group)
                    + QString::number(i) + "%0";
    entries << "Link%tcp%1%1"
            << "Link%address%127.0.0.1%0"
            << "Link%port%52180%52180"
            << "Link%cipher%2%2"
            << "Link%key%secret%0";
    return entries;
}

TEST(BleBlock, parametersMapToTheClientsArguments)
{
    UI_PNL_OTH_BLK_STRUCT block;
    block.custom_type = 10069;
    block.blk_para_gen = BleBlockParameters();
    QWidget window;
    DeviceServices hub(&window);
    ASSERT_TRUE(hub.OtherBlocks().Build(&block));
    auto* client = dynamic_cast<SimBleClient*>(hub.Ble().Client());
    ASSERT_NE(client, nullptr);
    // G0.E3, G0.E2 x 1000, G0.E5 x 1000, G0.E4's number, G0.E0, G0.E1, the 16 texts of list 1.
    EXPECT_EQ(client->ConfigurationText(),
        "3;5000;2000;1;4;8;16;t10$t11$t12$t13$t14$t15$t16$t17$t20$t21$t22$t23$t24$t25$t26$t27;"
        "t30$t31$t32$t33$t34$t35$t36$t37");
    EXPECT_EQ(client->HelperArguments(), "#window;tcp;127.0.0.1;52180;2");
    EXPECT_TRUE(client->IsLocalServer());
    // Only the first BLE block makes a client.
    EXPECT_FALSE(hub.OtherBlocks().Build(&block));
    EXPECT_EQ(hub.Ble().Client(), client);
}

TEST(BleBlock, missingEntriesReadAsEmptyAndZero)
{
    PARA_DLG_DATA empty;
    const BleBlockSettings settings = BleBlockSettings::FromParameters(empty);
    EXPECT_EQ(settings.list1.size(), 16);
    EXPECT_EQ(settings.numbers[6], 16);
    EXPECT_EQ(settings.numbers[0], 0);
    EXPECT_TRUE(settings.serverAddress.isEmpty());
    EXPECT_FALSE(settings.tcp);
}

} // namespace
