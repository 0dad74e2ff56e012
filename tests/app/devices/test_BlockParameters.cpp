#include "app/core/ParaDlgData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "app/devices/BlockParameters.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The one reader every device factory uses: entries by position, a short or ragged table reading
// as empty and 0 rather than past its lists.
class BlockParametersTest : public testing::Test
{
protected:
    BlockParametersTest()
        : m_tables(nullptr, &SimUIPnlHelper::DeleteParaData)
    {
        UI_PNL_OTH_BLK_STRUCT block;
        block.blk_para_gen = QStringList { "A%Count% 12 %7", "A%Empty%%0", "A%Word%abc%0",
            "A%Negative%-3%0", "A%Huge%99999999999%0", "A%Rate%2.5%0", "B%Host%h.example%0" };
        m_tables.reset(SimUIPnlHelper::GetParaData(&block));
    }

    std::unique_ptr<PARA_DLG_DATA, void (*)(PARA_DLG_DATA*)> m_tables;
};

TEST_F(BlockParametersTest, readsEntriesByGroupAndPosition)
{
    const BlockParameters p(*m_tables);
    EXPECT_EQ(p.Text(0, 0), " 12 ");
    EXPECT_EQ(p.Int(0, 0), 12);
    EXPECT_EQ(p.Unsigned(0, 0), 12u);
    EXPECT_EQ(p.Number(0, 0), 7);
    EXPECT_FLOAT_EQ(p.Float(0, 5), 2.5f);
    EXPECT_EQ(p.Text(1, 0), "h.example");
    EXPECT_TRUE(p.Has(0, 1)); // an empty entry is there
}

TEST_F(BlockParametersTest, textThatIsNotSuchANumberReadsAsZero)
{
    const BlockParameters p(*m_tables);
    EXPECT_EQ(p.Int(0, 1), 0);
    EXPECT_EQ(p.Int(0, 2), 0);
    EXPECT_EQ(p.Float(0, 2), 0.0f);
    EXPECT_EQ(p.Int(0, 3), -3);
    EXPECT_EQ(p.Unsigned(0, 3), 0u);
    EXPECT_EQ(p.Int(0, 4), 0); // does not fit
}

TEST_F(BlockParametersTest, missingGroupsAndEntriesReadAsEmptyAndZero)
{
    const BlockParameters p(*m_tables);
    for (const auto& [group, entry] : { std::pair { 1, 1 }, std::pair { 2, 0 }, std::pair { -1, 0 },
             std::pair { 0, -1 }, std::pair { 0, 7 } }) {
        EXPECT_FALSE(p.Has(group, entry)) << group << "." << entry;
        EXPECT_TRUE(p.Text(group, entry).isNull()) << group << "." << entry;
        EXPECT_EQ(p.Int(group, entry), 0) << group << "." << entry;
        EXPECT_EQ(p.Number(group, entry), 0) << group << "." << entry;
    }
}

// A factory refuses a short block by the first entry it lacks.
TEST_F(BlockParametersTest, firstMissingEntryIsNamed)
{
    const BlockParameters p(*m_tables);
    EXPECT_EQ(p.FirstMissing(0, 5), QString());
    EXPECT_EQ(p.FirstMissing(0, 9), "group 0, entry 6");
    EXPECT_EQ(p.FirstMissing(1, 2), "group 1, entry 1");
    EXPECT_EQ(p.FirstMissing(4, 0), "group 4, entry 0");
    EXPECT_EQ(p.FirstMissing(1, -1), QString()); // nothing asked for
}

} // namespace
