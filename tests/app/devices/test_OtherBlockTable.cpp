/*
 * Builds single blocks against a bare table, with no hub or window, and checks what Build answers
 * and what the notice collects. A block's code picks the factory; the factory gets the block with
 * its parameters already parsed into groups, and its result becomes Build's. Kinds that cannot be
 * made are listed once each, while codes outside the table leave no trace.
 */
#include "app/core/ParaDlgData.h"
#include "app/core/UiPnlData.h"
#include "app/devices/OtherBlockTable.h"

#include <gtest/gtest.h>

namespace {

// Returned by value, so a test keeps it in a variable while Build uses its address.
UI_PNL_OTH_BLK_STRUCT Block(int code, QStringList parameters = {})
{
    UI_PNL_OTH_BLK_STRUCT block;
    block.blk_id = 40;
    block.custom_type = code;
    block.blk_para_gen = parameters;
    return block;
}

TEST(OtherBlockTable, kindWithoutDeviceIsReportedOnceAndCreatesNothing)
{
    OtherBlockTable table;
    const UI_PNL_OTH_BLK_STRUCT camera = Block(10061);
    EXPECT_FALSE(table.Build(&camera));
    EXPECT_FALSE(table.Build(&camera));
    const UI_PNL_OTH_BLK_STRUCT sms = Block(10067);
    EXPECT_FALSE(table.Build(&sms));
    EXPECT_EQ(table.Notice().Reported(),
        QStringList({ "Camera block (code 10061)", "SMS block (code 10067)" }));
}

TEST(OtherBlockTable, factoryThatCreatesNothingMakesBuildFalse)
{
    OtherBlockTable table;
    table.SetFactory(10069, [&table](const UI_PNL_OTH_BLK_STRUCT& block, const PARA_DLG_DATA&) {
        table.ReportNotAvailable(block.custom_type);
        return false;
    });
    const UI_PNL_OTH_BLK_STRUCT ble = Block(10069, { "BLE%Port%n%1" });
    EXPECT_FALSE(table.Build(&ble));
    EXPECT_FALSE(table.Build(&ble));
    EXPECT_EQ(table.Notice().Reported(), QStringList({ "BLE client block (code 10069)" }));
}

TEST(OtherBlockTable, codesOutsideTheTableAreSkippedSilently)
{
    OtherBlockTable table;
    // 10060 and 10070 lie just outside the two ends of the table's range, so they catch a bound
    // that is off by one.
    for (int code : { 0, 10060, 10070, -1 }) {
        const UI_PNL_OTH_BLK_STRUCT block = Block(code);
        EXPECT_FALSE(table.Build(&block));
    }
    EXPECT_FALSE(table.Build(nullptr));
    EXPECT_TRUE(table.Notice().Reported().isEmpty());
    EXPECT_TRUE(OtherBlockTable::KindName(10070).isEmpty());
    EXPECT_EQ(OtherBlockTable::KindName(10069), "BLE client");
}

TEST(OtherBlockTable, installedFactoryGetsTheBlockAndItsParameterGroups)
{
    OtherBlockTable table;
    int calls = 0;
    QString firstText;
    int secondNumber = 0;
    table.SetFactory(
        10064, [&](const UI_PNL_OTH_BLK_STRUCT& block, const PARA_DLG_DATA& parameters) {
            ++calls;
            EXPECT_EQ(block.blk_id, 40u);
            EXPECT_EQ(parameters.groups.size(), 2);
            // EXPECT_EQ does not stop the test, and ASSERT_EQ cannot be used in a lambda that
            // returns bool. This check keeps the indexing below inside the list.
            if (parameters.groups.size() != 2)
                return false;
            firstText = parameters.groups[0]->entities[0]->text;
            secondNumber = parameters.groups[1]->entities[0]->number;
            return true;
        });
    // The fields are group, entry, text and number. A new group name opens a second group, so "on"
    // comes from the first and 250 from the second.
    const UI_PNL_OTH_BLK_STRUCT sensors
        = Block(10064, { "Sensors%Accel%on%3", "Timer%Period%ms%250" });
    EXPECT_TRUE(table.Build(&sensors));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(firstText, "on");
    EXPECT_EQ(secondNumber, 250);
    EXPECT_TRUE(table.Notice().Reported().isEmpty());
}

} // namespace
