/*
 * Checks that the simulation I/O record survives a save and load through ConfigIOFileIO, and how
 * the loader treats odd or broken input. Tests either build a SIM_HW_STRUCT in memory and save it,
 * or write small hand-made XML through LoadXml. Loaded records come back as raw pointers that the
 * caller owns, so they are wrapped in Hw, which releases them with DeleteData. The fixture gives
 * each test its own temporary folder.
 */
#include "CoreTestSupport.h"
#include "app/core/ConfigIOFileIO.h"
#include "app/core/ErrorListDlg.h"
#include "app/core/SimHwData.h"

#include <memory>

using namespace CoreTest;

namespace {

using Hw = std::unique_ptr<SIM_HW_STRUCT, void (*)(SIM_HW_STRUCT*)>;

// Takes ownership of data. DeleteData is overloaded for a pointer and a reference, so the cast is
// needed to pick the pointer form. A null result is fine, since unique_ptr does not call its
// deleter for null.
Hw MakeHw(SIM_HW_STRUCT* data)
{
    return Hw(data, static_cast<void (*)(SIM_HW_STRUCT*)>(&ConfigIOFileIO::DeleteData));
}

class IoFile : public ::testing::Test
{
protected:
    QString Path() const { return m_dir.filePath("simio.cfg"); }
    // Puts body inside the root element, stores it encoded and loads it. A second call in the same
    // test overwrites the first file.
    Hw LoadXml(const QByteArray& body)
    {
        WriteEncoded(Path(), "<simio_data>" + body + "</simio_data>");
        return MakeHw(ConfigIOFileIO("simio.cfg", nullptr, true).Load(Path(), "QORV"));
    }
    QTemporaryDir m_dir;
};

TEST_F(IoFile, savedRecordReadsBackEqual)
{
    Hw hw = MakeHw(new SIM_HW_STRUCT);
    hw->io_ips = QStringList { "tcp:10.0.0.2:52001", "udp:10.0.0.3" };
    // The spaces around the name must come back too, so the reader may not trim text.
    auto* el = new SIM_IO_EL_STRUCT { 17, " ep 1 ", "AI0", "AIV", "12 bit", "0-10V", "2.5", "-1",
        "0", "10" };
    hw->io_el.append(el);
    // 4000000000 does not fit a signed 32-bit integer, so this id only survives if it is written
    // and parsed as unsigned.
    hw->cmp_node.append(new SIM_COMPUTE_NODE_STRUCT { "10.0.0.9", { 1, 2, 4000000000u } });
    hw->tio.append(new TARGET_IO { 3, 4, "P1", "7", "G" });
    hw->ep_qos = QStringList { "17#ep#fast", "18#ep2#slow" };
    ConfigIOFileIO io("simio.cfg", nullptr, true);
    ASSERT_TRUE(io.Save(Path(), hw.get(), "QORV"));
    Hw back = MakeHw(io.Load(Path(), "QORV"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->io_ips, hw->io_ips);
    ASSERT_EQ(back->io_el.size(), 1);
    const SIM_IO_EL_STRUCT& b = *back->io_el[0];
    EXPECT_EQ(b.blk_id, 17u);
    EXPECT_EQ((QStringList {
                  b.ep_name, b.io_name, b.type, b.res, b.rng, b.umf, b.uoff, b.ulmt1, b.ulmt2 }),
        (QStringList { " ep 1 ", "AI0", "AIV", "12 bit", "0-10V", "2.5", "-1", "0", "10" }));
    ASSERT_EQ(back->cmp_node.size(), 1);
    EXPECT_EQ(back->cmp_node[0]->ip, "10.0.0.9");
    EXPECT_EQ(back->cmp_node[0]->blk_ids, (QList<uint32_t> { 1, 2, 4000000000u }));
    ASSERT_EQ(back->tio.size(), 1);
    EXPECT_EQ(back->tio[0]->tio_type, 3u);
    EXPECT_EQ(back->tio[0]->tio_pin_grp, "G");
    EXPECT_EQ(back->ep_qos, hw->ep_qos);
}

TEST_F(IoFile, emptyRecordRoundTripsWithEmptyLists)
{
    Hw hw = MakeHw(new SIM_HW_STRUCT);
    ConfigIOFileIO io("simio.cfg", nullptr, true);
    ASSERT_TRUE(io.Save(Path(), hw.get(), "QORV"));
    Hw back = MakeHw(io.Load(Path(), "QORV"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->io_ips.isEmpty());
    EXPECT_TRUE(back->io_el.isEmpty() && back->cmp_node.isEmpty() && back->tio.isEmpty());
}

TEST_F(IoFile, listsAndNumbersFollowTheReadingRules)
{
    // Empty parts of io_ips are dropped, so "a||b" gives two entries. In blk_ids, text that is no
    // number becomes 0, and a repeated element appends to the list: "1|x" and then "3" give 1, 0,
    // 3.
    Hw hw = LoadXml("<io_ips>a||b</io_ips><cmp_node><blk_ids>1|x</blk_ids><blk_ids>3</blk_ids>"
                    "</cmp_node><ep_qos><tag>1</tag><tag>2</tag><tag>3</tag></ep_qos>"
                    "<io_el><blk_id>nine</blk_id></io_el><tio><tio_id>-</tio_id></tio>");
    ASSERT_TRUE(hw);
    EXPECT_EQ(hw->io_ips, (QStringList { "a", "b" }));
    EXPECT_EQ(hw->cmp_node[0]->blk_ids, (QList<uint32_t> { 1, 0, 3 }));
    EXPECT_EQ(hw->ep_qos, (QStringList { "1", "2", "3" }));
    EXPECT_EQ(hw->io_el[0]->blk_id, 0u);
    EXPECT_EQ(hw->tio[0]->tio_id, 0u);
    Hw empty = LoadXml("<io_ips></io_ips>");
    EXPECT_TRUE(empty->io_ips.isEmpty());
}

TEST_F(IoFile, malformedFileGivesNullQuietly)
{
    // The text ends with two elements still open. It is 37 characters long, which is the column
    // the parser reports.
    WriteEncoded(Path(), "<simio_data><io_el><blk_id>1</blk_id>");
    ErrorListDlg errors("t", "c", QString(), true);
    EXPECT_EQ(ConfigIOFileIO("simio.cfg", &errors, true).Load(Path(), "QORV"), nullptr);
    EXPECT_EQ(errors.NumberedLines(),
        QStringList { "1. Error: simio.cfg: File Loading Error: Premature end of document. (line "
                      "1, column 37)" });
}

TEST_F(IoFile, deleteByReferenceEmptiesTheListsAndKeepsTheRoot)
{
    SIM_HW_STRUCT hw;
    hw.io_el.append(new SIM_IO_EL_STRUCT);
    hw.tio.append(new TARGET_IO);
    hw.io_ips = QStringList { "x" };
    // The reference form is for a record the caller holds itself, here on the stack. It empties
    // the lists of pointers but leaves plain string lists such as io_ips untouched.
    ConfigIOFileIO::DeleteData(hw);
    EXPECT_TRUE(hw.io_el.isEmpty() && hw.tio.isEmpty());
    EXPECT_EQ(hw.io_ips, QStringList { "x" });
    // The pointer form must accept null.
    ConfigIOFileIO::DeleteData(static_cast<SIM_HW_STRUCT*>(nullptr));
}

} // namespace
