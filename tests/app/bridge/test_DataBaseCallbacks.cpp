// The database callbacks of model code: lookups in the records that the attached bridge
// context names.
#include "CoreTestSupport.h"
#include "app/bridge/BridgeCallbacks.h"
#include "app/bridge/BridgeContext.h"
#include "app/core/DataSingleton.h"
#include "app/core/SimDataBaseRecord.h"

#include <gtest/gtest.h>

namespace {

// Makes a record whose arrays are still empty; the caller fills the one that suits the type, in
// these tests 0 for uint8, 2 for float, 4 for int32 and 7 for double. The count is set apart from
// the array's length, which lets a test make them disagree. Records added to the fixture's list
// are deleted by it.
SIM_DATA_BASE_STRUCT* Record(int64_t k1, int64_t k2, int32_t k3, int32_t type, int32_t count)
{
    auto* r = new SIM_DATA_BASE_STRUCT;
    r->key1 = k1;
    r->key2 = k2;
    r->key3 = k3;
    r->type = type;
    r->count = count;
    return r;
}

// The records of one test, attached as the context's database.
class DataBase : public ::testing::Test
{
protected:
    DataBase()
    {
        CoreTest::MainWindow(); // the message queue
        SIM_DATA_BASE_STRUCT* a = Record(1, 2, 3, 2, 3);
        a->float_data = { 1.5f, -2.0f, 3.25f };
        m_records << a << Record(0, 0, 0, 0, 0);
        // The context points at the list itself, so records that a test adds later are found
        // without attaching again.
        m_context.dataBase = &m_records;
        BridgeContextSlot::Attach(&m_context);
    }
    ~DataBase() override
    {
        // Detaching comes first so that no callback can reach a record that is being deleted.
        BridgeContextSlot::Detach(&m_context);
        qDeleteAll(m_records);
    }
    QList<SIM_DATA_BASE_STRUCT*>& Records() { return m_records; }

    QList<SIM_DATA_BASE_STRUCT*> m_records;
    BridgeContext m_context;
};

TEST_F(DataBase, firstRecordWithMatchingKeysIsFound)
{
    // The twin has the same keys but count 1 and value 99, so a result of 3 with 1.5 in front can
    // only come from the earlier record.
    SIM_DATA_BASE_STRUCT* twin = Record(1, 2, 3, 2, 1);
    twin->float_data = { 99.0f };
    Records().append(twin);
    float out[3] = {};
    EXPECT_EQ(SimSetLoadFromArrayDbCallBack(1, 2, 3, nullptr, nullptr, nullptr, out, nullptr), 3);
    EXPECT_EQ(out[0], 1.5f);
    EXPECT_EQ(out[2], 3.25f);
    EXPECT_EQ(SimSetLoadFromArrayDbCallBack(1, 2, 4, nullptr, nullptr, nullptr, out, nullptr), 0);
}

// The smaller number limits the copy, while the count is returned either way: count 10 with 3
// stored copies 3 and returns 10, and count 2 with 4 stored copies 2. The 0xAA byte would show a
// write past the second element.
TEST_F(DataBase, arrayCopyStopsAtTheStoredElementsAndAtTheCount)
{
    SIM_DATA_BASE_STRUCT* longer = Record(5, 5, 5, 4, 10);
    longer->int32_data = { 1, 2, 3 };
    SIM_DATA_BASE_STRUCT* shorter = Record(6, 6, 6, 0, 2);
    shorter->uint8_data = { 9, 8, 7, 6 };
    Records() << longer << shorter;
    int32_t ints[10] = {};
    EXPECT_EQ(SimSetLoadFromArrayDbCallBack(5, 5, 5, nullptr, ints, nullptr, nullptr, nullptr), 10);
    EXPECT_EQ(ints[2], 3);
    EXPECT_EQ(ints[3], 0);
    uint8_t bytes[3] = { 0, 0, 0xAA };
    EXPECT_EQ(SimSetLoadFromArrayDbCallBack(6, 6, 6, bytes, nullptr, nullptr, nullptr, nullptr), 2);
    EXPECT_EQ(bytes[1], 8);
    EXPECT_EQ(bytes[2], 0xAA);
}

TEST_F(DataBase, countMismatchIsReportedAsAWarning)
{
    SIM_DATA_BASE_STRUCT* r = Record(5, 5, 5, 4, 10);
    r->int32_data = { 1, 2, 3 };
    Records() << r;
    int32_t ints[10] = {};
    // Empties the queue, so that the single message expected below is from this lookup.
    DataSingleton::Inst()->Messages().TakeAll();
    SimSetLoadFromArrayDbCallBack(5, 5, 5, nullptr, ints, nullptr, nullptr, nullptr);
    const QVector<LogMessage> messages = DataSingleton::Inst()->Messages().TakeAll();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].level, 2);
    EXPECT_EQ(messages[0].text, "Database record 5/5/5: count 10 but 3 stored elements; copied 3");
}

TEST_F(DataBase, otherTypesReturnTheCountAndTouchNothing)
{
    Records() << Record(7, 7, 7, 1, 4);
    double d[4] = { -1, -1, -1, -1 };
    // The return value is the record's count, not the number of elements copied: here it is 4
    // although the array keeps its -1 values.
    EXPECT_EQ(SimSetLoadFromArrayDbCallBack(7, 7, 7, nullptr, nullptr, nullptr, nullptr, d), 4);
    EXPECT_EQ(d[0], -1);
    double* pd = nullptr;
    EXPECT_EQ(SimSetLoadFromElementDbCallBack(7, 7, 7, nullptr, nullptr, nullptr, &pd), 4);
    EXPECT_EQ(pd, nullptr);
}

TEST_F(DataBase, elementLookupHandsOutTheRecordsOwnArrays)
{
    SIM_DATA_BASE_STRUCT* r = Record(8, 8, 8, 7, 2);
    r->double_data = { 1.0, 2.0 };
    r->int32_data = { 5 };
    Records() << r;
    int32_t* pi = nullptr;
    double* pd = nullptr;
    // Both arrays are handed out although the type is 7, and the result is the count, 2. The
    // pointers lead into the record, so a write through them changes the database, and they hold
    // only while the record lives and its arrays are not resized.
    EXPECT_EQ(SimSetLoadFromElementDbCallBack(8, 8, 8, &pi, nullptr, nullptr, &pd), 2);
    ASSERT_EQ(pd, r->double_data.data());
    pd[1] = 7.0;
    EXPECT_EQ(r->double_data[1], 7.0);
    EXPECT_EQ(pi, r->int32_data.data());
}

// Plain TEST leaves the fixture out, so the first lookup runs with no context attached and the
// second with one whose database is unset. Both must return 0 and leave the output alone.
TEST(DataBaseWithoutContext, findsNothing)
{
    float out[3] = { 4, 4, 4 };
    EXPECT_EQ(SimSetLoadFromArrayDbCallBack(1, 2, 3, nullptr, nullptr, nullptr, out, nullptr), 0);
    BridgeContext context; // attached, but without a database
    BridgeContextSlot::Attach(&context);
    EXPECT_EQ(SimSetLoadFromArrayDbCallBack(1, 2, 3, nullptr, nullptr, nullptr, out, nullptr), 0);
    BridgeContextSlot::Detach(&context);
    EXPECT_EQ(out[0], 4.0f);
}

} // namespace
