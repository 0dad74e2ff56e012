// Files written by the application's classes are read by the tool and the other way round.
#include "CoreTestSupport.h"
#include "app/core/ConfigIOFileIO.h"
#include "app/core/ConfigUIPnlFileIO.h"
#include "app/core/SimDataBase.h"
#include "app/core/SimDataBaseRecord.h"
#include "app/core/SimHwData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"

#include <QProcess>

using namespace CoreTest;

namespace {

int RunTool(const QStringList& args)
{
    QProcess tool;
    tool.start(QORV_PROJFILE_TOOL, args);
    if (!tool.waitForFinished(120000))
        return -1;
    return tool.exitCode();
}

class ProjectFileTool : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(ProjectFileTool, panelWrittenByTheClassesSurvivesDecodeAndEncode)
{
    auto* tree = new UI_PNL_STRUCT;
    tree->dp_math = 3;
    auto* group = new UI_PNL_GROUP_STRUCT;
    group->name = "G";
    auto* wnd = new UI_PNL_SUB_WND_STRUCT;
    wnd->name = "W";
    wnd->type = 2;
    wnd->group = group;
    auto* item = new UI_PNL_ITEM_STRUCT;
    item->blk_id = 77;
    item->rdata = { 1.25f, 3e-9f };
    item->sdata = QStringList { "x", "" };
    item->sub_wnd = wnd;
    wnd->items.append(item);
    group->sub_wnds.append(wnd);
    tree->groups.append(group);
    tree->dlls = QStringList { "liba.so", "libb.so" };
    ASSERT_TRUE(SimUIPnlHelper::SaveData(m_dir.path(), tree, nullptr, nullptr));
    SimUIPnlHelper::DeleteData(tree);

    ASSERT_EQ(RunTool({ "decode", Path("simpnl.cfg"), Path("panel.xml") }), 0);
    EXPECT_TRUE(ReadFile(Path("panel.xml")).contains("<rdata>1.25|3e-09</rdata>"));
    QFile::remove(Path("simpnl.cfg"));
    ASSERT_EQ(RunTool({ "encode", "--kind", "panel", Path("panel.xml"), Path("simpnl.cfg") }), 0);
    UI_PNL_STRUCT* back = SimUIPnlHelper::LoadData(m_dir.path(), nullptr, nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dp_math, 3);
    EXPECT_EQ(back->groups[0]->sub_wnds[0]->items[0]->rdata, (QVector<float> { 1.25f, 3e-9f }));
    EXPECT_EQ(back->groups[0]->sub_wnds[0]->items[0]->sdata, (QStringList { "x", "" }));
    EXPECT_EQ(back->dlls, (QStringList { "liba.so", "libb.so" }));
    SimUIPnlHelper::DeleteData(back);
}

TEST_F(ProjectFileTool, ioAndDatabaseAndLaunchRoundTripThroughTheTool)
{
    SIM_HW_STRUCT hw;
    hw.io_ips = QStringList { "tcp:1.2.3.4" };
    hw.ep_qos = QStringList { "1#e#q" };
    ASSERT_TRUE(ConfigIOFileIO("simio.cfg", nullptr, true).Save(Path("simio.cfg"), &hw, "QORV"));
    ASSERT_EQ(RunTool({ "decode", Path("simio.cfg"), Path("io.xml") }), 0);
    ASSERT_EQ(RunTool({ "encode", Path("io.xml"), Path("simio.cfg") }), 0);
    SIM_HW_STRUCT* back
        = ConfigIOFileIO("simio.cfg", nullptr, true).Load(Path("simio.cfg"), "QORV");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->io_ips, hw.io_ips);
    EXPECT_EQ(back->ep_qos, hw.ep_qos);
    ConfigIOFileIO::DeleteData(back);

    SIM_DATA_BASE_STRUCT record;
    record.key1 = 9;
    record.type = 3;
    record.count = 2;
    record.double_data = { 0.1, -1e-300 };
    record.float_data = { 0.1f };
    ASSERT_TRUE(SimDataBase::Store({ &record }, Path("sim_db.dat")));
    ASSERT_EQ(RunTool({ "decode", Path("sim_db.dat"), Path("db.xml") }), 0);
    ASSERT_EQ(RunTool({ "encode", Path("db.xml"), Path("sim_db.dat") }), 0);
    QList<SIM_DATA_BASE_STRUCT*> records;
    ASSERT_TRUE(SimDataBase::Load(records, m_dir.path(), nullptr));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0]->double_data, record.double_data);
    EXPECT_EQ(records[0]->float_data, record.float_data);
    qDeleteAll(records);

    QString name = "P";
    QStringList items { "#1", "#2|T" };
    SimDataBase::LoadStorePrevProjectLaunchPara(name, items, m_dir.path(), true);
    ASSERT_EQ(RunTool({ "decode", Path("simlaunch.dat"), Path("launch.txt") }), 0);
    EXPECT_EQ(ReadFile(Path("launch.txt")), QByteArray("P\n#1\n#2|T\n"));
    WriteFile(Path("launch.txt"), "Q\n\n#3\n");
    ASSERT_EQ(RunTool({ "encode", Path("launch.txt"), Path("simlaunch.dat") }), 0);
    SimDataBase::LoadStorePrevProjectLaunchPara(name, items, m_dir.path(), false);
    EXPECT_EQ(name, "Q");
    EXPECT_EQ(items, (QStringList { "", "#3" }));
}

} // namespace
