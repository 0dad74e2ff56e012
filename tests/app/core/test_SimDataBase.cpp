/*
 * Checks the simulation database file and the launch file: what is stored must load back equal,
 * and damaged input must be refused without leaving partial results. The fixture builds three
 * records for each test and deletes them afterwards, while records returned by Load or Parse
 * belong to the test that asked for them. Several tests work with fixed byte offsets, which follow
 * from the serialized layout and from the array sizes in SampleRecords, so a change to either
 * means working them out again.
 */
#include "CoreTestSupport.h"
#include "app/core/CriticalBox.h"
#include "app/core/SimDataBase.h"
#include "app/core/SimDataBaseRecord.h"

#include <QDataStream>

using namespace CoreTest;

namespace {

// The caller owns the record. Its arrays stay empty until the caller fills them.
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

// The values sit at the limits of their types (INT64_MIN, INT64_MAX, 255, and 1e300, which no
// float can hold), so a lost sign or a narrowed field shows up. The last record has no array data
// at all.
QList<SIM_DATA_BASE_STRUCT*> SampleRecords()
{
    SIM_DATA_BASE_STRUCT* a = Record(1, 2, 3, 2, 3);
    a->float_data = { 1.5f, -2.0f, 3.25f };
    a->uint8_data = { 0, 255 };
    SIM_DATA_BASE_STRUCT* b = Record(-1, INT64_MAX, -7, 5, 2);
    b->int64_data = { INT64_MIN, 42 };
    b->int32_data = { 7 };
    b->double_data = { 0.1, 1e300 };
    return { a, b, Record(0, 0, 0, 0, 0) };
}

// Each test stores and loads its own records.
class DataBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_records = SampleRecords();
        // The handler captures the fixture, so TearDown has to put the logging one back.
        SetCriticalBoxHandler([this](const QString&, const QString& text) { m_boxes << text; });
    }
    void TearDown() override
    {
        qDeleteAll(m_records);
        m_records.clear();
        UseLoggingBoxes();
    }
    QList<SIM_DATA_BASE_STRUCT*>& Records() { return m_records; }
    QList<SIM_DATA_BASE_STRUCT*> m_records;
    QTemporaryDir m_dir;
    QStringList m_boxes;
};

TEST_F(DataBase, storedRecordsLoadBackEqual)
{
    // Store takes the full file path, but Load takes the folder and finds sim_db.dat in it.
    ASSERT_TRUE(SimDataBase::Store(Records(), m_dir.filePath("sim_db.dat")));
    QList<SIM_DATA_BASE_STRUCT*> back;
    ASSERT_TRUE(SimDataBase::Load(back, m_dir.path(), nullptr));
    // Stops the test on a wrong size, since the loop indexes both lists up to 3.
    ASSERT_EQ(back.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const SIM_DATA_BASE_STRUCT& a = *Records()[i];
        const SIM_DATA_BASE_STRUCT& b = *back[i];
        EXPECT_EQ(std::tie(a.key1, a.key2, a.key3, a.type, a.count),
            std::tie(b.key1, b.key2, b.key3, b.type, b.count));
        EXPECT_EQ(a.uint8_data, b.uint8_data);
        EXPECT_EQ(a.int32_data, b.int32_data);
        EXPECT_EQ(a.int64_data, b.int64_data);
        EXPECT_EQ(a.float_data, b.float_data);
        EXPECT_EQ(a.double_data, b.double_data);
    }
    qDeleteAll(back);
}

TEST_F(DataBase, floatsAreStoredAsDoubles)
{
    QList<SIM_DATA_BASE_STRUCT*> one { Records()[0] };
    const QByteArray bytes = SimDataBase::Serialize(one);
    // count, keys, type, key3, count, uint8 array (4 + 2), int32 and int64 counts, float count
    const int floatsAt = 4 + 8 + 8 + 4 + 4 + 4 + 6 + 4 + 4 + 4;
    // The offset is 50: 4 for the record count, 16 for two keys, 12 for type, key3 and count, 6
    // for the uint8 array and 12 for three array counts. Bytes 50 to 57 then hold the first float
    // as a double.
    QDataStream in(bytes.mid(floatsAt, 8));
    double first = 0;
    in >> first;
    EXPECT_EQ(first, 1.5);
    // Three doubles and the 4-byte count of the empty double array follow, so the whole is 50 + 24
    // + 4 = 78 bytes.
    EXPECT_EQ(bytes.size(), floatsAt + 3 * 8 + 4);
}

TEST_F(DataBase, missingFileShowsTheBoxAndEmptyFileIsEmpty)
{
    QList<SIM_DATA_BASE_STRUCT*> records;
    EXPECT_FALSE(SimDataBase::Load(records, m_dir.path(), nullptr));
    EXPECT_EQ(m_boxes, QStringList { "Cannot load simulation database file." });
    WriteFile(m_dir.filePath("sim_db.dat"), QByteArray());
    // A file of zero bytes is a valid database without records, unlike a missing one.
    EXPECT_TRUE(SimDataBase::Load(records, m_dir.path(), nullptr));
    EXPECT_TRUE(records.isEmpty());
}

// Every prefix of a valid file but the whole is refused, and appends nothing.
TEST_F(DataBase, everyTruncationIsRefusedWithoutRecords)
{
    const QByteArray bytes = SimDataBase::Serialize(Records());
    // Starts at 1 because empty input is accepted. An assertion stops at the first bad length, and
    // cut names it.
    for (int cut = 1; cut < bytes.size(); ++cut) {
        QList<SIM_DATA_BASE_STRUCT*> records;
        QString reason;
        ASSERT_FALSE(SimDataBase::Parse(bytes.left(cut), records, &reason)) << cut;
        ASSERT_TRUE(records.isEmpty());
        ASSERT_FALSE(reason.isEmpty());
    }
}

struct DamagedCount
{
    const char* name;
    int offset; // byte offset of the 4-byte count in the sample file
    uint32_t value;
};

// GoogleTest finds this by the argument's type and prints the case name in place of the raw bytes
// of the struct.
void PrintTo(const DamagedCount& param, std::ostream* os)
{
    *os << param.name;
}

class DataBaseDamagedCount : public DataBase, public ::testing::WithParamInterface<DamagedCount>
{
};

TEST_P(DataBaseDamagedCount, isRefusedWithoutReadingBeyondTheFile)
{
    QByteArray bytes = SimDataBase::Serialize(Records());
    const uint32_t v = GetParam().value;
    // Writes the most significant byte first, the order the file uses: the value 4 becomes 00 00
    // 00 04.
    for (int i = 0; i < 4; ++i)
        bytes[GetParam().offset + i] = char((v >> (24 - 8 * i)) & 0xFF);
    WriteFile(m_dir.filePath("sim_db.dat"), bytes);
    QList<SIM_DATA_BASE_STRUCT*> records;
    EXPECT_FALSE(SimDataBase::Load(records, m_dir.path(), nullptr));
    EXPECT_TRUE(records.isEmpty());
    EXPECT_EQ(m_boxes, QStringList { "Cannot load simulation database file." });
}

// The uint8 count is at 32, after the record count (4), keys (16), type, key3 and count (12). Its
// 4 + 2 bytes end at 38, where the int32 count begins. Four records are claimed where three exist.
// 0x40000000 entries of 4 bytes make 2^32 bytes, which wraps to 0 in 32-bit arithmetic, so a size
// check done that way would let it pass.
INSTANTIATE_TEST_SUITE_P(Counts, DataBaseDamagedCount,
    ::testing::Values(DamagedCount { "hugeRecordCount", 0, 0x7FFFFFFF },
        DamagedCount { "negativeRecordCount", 0, 0xFFFFFFFF },
        DamagedCount { "oneRecordTooMany", 0, 4 },
        DamagedCount { "hugeUint8Count", 32, 0xFFFFFFF0 },
        DamagedCount { "hugeInt32Count", 38, 0x40000000 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LaunchFile, storedNameAndListReadBack)
{
    QTemporaryDir dir;
    QString name = "Demo Ω";
    // The empty entry in the middle must survive, so the list cannot be cleaned of blanks on the
    // way.
    QStringList items { "#1", "", "#9|0|1000|1000|100" };
    SimDataBase::LoadStorePrevProjectLaunchPara(name, items, dir.path(), true);
    // The outputs start with other values, so a load that leaves them untouched fails the checks.
    QString readName = "x";
    QStringList readItems { "y" };
    SimDataBase::LoadStorePrevProjectLaunchPara(readName, readItems, dir.path(), false);
    EXPECT_EQ(readName, name);
    EXPECT_EQ(readItems, items);
    QByteArray bytes = ReadFile(dir.filePath("simlaunch.dat"));
    // Decodes the file by hand to pin its format: a QString followed by a QStringList, as
    // QDataStream writes them.
    EncodeDecodeData(bytes, false, 3);
    QDataStream in(bytes);
    QString n;
    QStringList l;
    in >> n >> l;
    EXPECT_EQ(l, items);
}

TEST(LaunchFile, missingFileChangesNothingAndDamagedFileGivesEmpty)
{
    QTemporaryDir dir;
    QString name = "keep";
    QStringList items { "a" };
    // Without a file both arguments keep the values the caller passed in.
    SimDataBase::LoadStorePrevProjectLaunchPara(name, items, dir.path(), false);
    EXPECT_EQ(name, "keep");
    EXPECT_EQ(items, QStringList { "a" });
    // A list count far beyond the data must not make the reader reserve it.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Imitates a stored list, a 4-byte count followed by its strings, but claims 2147483647
        // entries and supplies one.
        out << QString("p") << quint32(0x7FFFFFFF) << QString("only one");
    }
    EncodeDecodeData(bytes, true, 3);
    WriteFile(dir.filePath("simlaunch.dat"), bytes);
    SimDataBase::LoadStorePrevProjectLaunchPara(name, items, dir.path(), false);
    // The name in the file was readable, yet it is cleared along with the list: damage anywhere
    // gives an empty result, not a partial one.
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(items.isEmpty());
}

} // namespace
