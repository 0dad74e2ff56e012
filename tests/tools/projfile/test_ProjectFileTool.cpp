// Files written by the application's classes are read by the tool and the other way round.
#include "CoreTestSupport.h"
#include "app/core/ConfigIOFileIO.h"
#include "app/core/ConfigUIPnlFileIO.h"
#include "app/core/SimDataBase.h"
#include "app/core/SimDataBaseRecord.h"
#include "app/core/SimHwData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"

#include <QFileInfo>
#include <QProcess>
#include <cmath>
#include <ostream>

using namespace CoreTest;

namespace {

int RunTool(const QStringList& args)
{
    QProcess tool;
    tool.start(QORV_PROJFILE_TOOL, args);
    // The wait fails both when the tool cannot start and when it runs past two minutes. The -1
    // then given matches none of the codes the tests expect (0, 1 or 2).
    if (!tool.waitForFinished(120000))
        return -1;
    return tool.exitCode();
}

struct ToolRun
{
    // Stays -1, with both outputs empty, unless the tool finished in time.
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool with the given standard input; standard output and error are kept apart.
ToolRun RunToolWithInput(const QStringList& args, const QByteArray& input = QByteArray())
{
    QProcess tool;
    tool.start(QORV_PROJFILE_TOOL, args);
    tool.write(input);
    // Closing the channel gives the tool its end of input once the written bytes are sent. Without
    // it, a tool reading "-" would wait for more until the time limit.
    tool.closeWriteChannel();
    ToolRun run;
    if (!tool.waitForFinished(120000))
        return run;
    run.code = tool.exitCode();
    run.out = tool.readAllStandardOutput();
    run.err = tool.readAllStandardError();
    return run;
}

class ProjectFileTool : public ::testing::Test
{
protected:
    QString Path(const QString& name) const { return m_dir.filePath(name); }
    // Each test gets a fresh fixture and so a folder of its own, removed with it. Fixed names such
    // as simpnl.cfg therefore never meet those of another test.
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
    // The tree is linked both ways: each child points to its parent here and is appended to the
    // parent's list below.
    wnd->group = group;
    auto* item = new UI_PNL_ITEM_STRUCT;
    item->blk_id = 77;
    // 1.25 is exact in binary and 3e-9 is not, so the second value shows whether the readable text
    // keeps enough digits to give back the same float.
    item->rdata = { 1.25f, 3e-9f };
    // The empty last text must come back as an entry of its own: two entries, not one.
    item->sdata = QStringList { "x", "" };
    item->sub_wnd = wnd;
    wnd->items.append(item);
    group->sub_wnds.append(wnd);
    tree->groups.append(group);
    tree->dlls = QStringList { "liba.so", "libb.so" };
    ASSERT_TRUE(SimUIPnlHelper::SaveData(m_dir.path(), tree, nullptr, nullptr));
    SimUIPnlHelper::DeleteData(tree);

    // No --kind is given, so the tool has to tell the kind from the file names.
    ASSERT_EQ(RunTool({ "decode", Path("simpnl.cfg"), Path("panel.xml") }), 0);
    EXPECT_TRUE(ReadFile(Path("panel.xml")).contains("<rdata>1.25|3e-09</rdata>"));
    // With the classes' own file gone, LoadData below can only read what the tool encoded.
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
    // 0.1 has no exact binary form, and -1e-300 is far below the smallest float, so a detour
    // through float anywhere on the way would turn it into zero and fail the exact comparison.
    record.double_data = { 0.1, -1e-300 };
    record.float_data = { 0.1f };
    ASSERT_TRUE(SimDataBase::Store({ &record }, Path("sim_db.dat")));
    ASSERT_EQ(RunTool({ "decode", Path("sim_db.dat"), Path("db.xml") }), 0);
    ASSERT_EQ(RunTool({ "encode", Path("db.xml"), Path("sim_db.dat") }), 0);
    QList<SIM_DATA_BASE_STRUCT*> records;
    // Load fills the list with heap records that the test releases with qDeleteAll; the stored
    // record stays on the stack.
    ASSERT_TRUE(SimDataBase::Load(records, m_dir.path(), nullptr));
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0]->double_data, record.double_data);
    EXPECT_EQ(records[0]->float_data, record.float_data);
    qDeleteAll(records);

    QString name = "P";
    QStringList items { "#1", "#2|T" };
    // The last argument picks the direction: true stores name and items, false (further down)
    // overwrites both variables with what the file holds.
    SimDataBase::LoadStorePrevProjectLaunchPara(name, items, m_dir.path(), true);
    ASSERT_EQ(RunTool({ "decode", Path("simlaunch.dat"), Path("launch.txt") }), 0);
    EXPECT_EQ(ReadFile(Path("launch.txt")), QByteArray("P\n#1\n#2|T\n"));
    // The first line is the name and each later line one item, so the blank line must load as an
    // empty item. The final newline ends "#3" and adds no third item.
    WriteFile(Path("launch.txt"), "Q\n\n#3\n");
    ASSERT_EQ(RunTool({ "encode", Path("launch.txt"), Path("simlaunch.dat") }), 0);
    SimDataBase::LoadStorePrevProjectLaunchPara(name, items, m_dir.path(), false);
    EXPECT_EQ(name, "Q");
    EXPECT_EQ(items, (QStringList { "", "#3" }));
}

// A usage error names what was wrong before the usage text.
struct UsageCase
{
    // Also becomes the suffix of the test's name, so it must be unique in the list and hold only
    // letters, digits and underscores.
    const char* name;
    QStringList args;
    // The text expected directly after the "qorv-projfile: " prefix on standard error.
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UsageCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjectFileToolUsage : public ::testing::TestWithParam<UsageCase>
{
};

TEST_P(ProjectFileToolUsage, saysWhatWasWrongAndExitsWithTwo)
{
    const ToolRun run = RunToolWithInput(GetParam().args);
    // 2 stands for a command line the tool cannot use; input with the wrong content ends with 1,
    // as the root element test below expects.
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains(QByteArray("qorv-projfile: ") + GetParam().says))
        << run.err.constData();
    EXPECT_TRUE(run.err.contains("usage: qorv-projfile"));
}

// No case creates the files it names, so the messages have to come from the arguments alone. In
// extraArgument the names "a" and "b" tell no kind either, yet the surplus "c" is what must be
// reported.
INSTANTIATE_TEST_SUITE_P(Arguments, ProjectFileToolUsage,
    ::testing::Values(UsageCase { "noArguments", {}, "missing verb: decode or encode" },
        UsageCase { "unknownVerb", { "frob", "a", "b" }, "unknown verb \"frob\"" },
        UsageCase { "missingArgument", { "decode", "simpnl.cfg" },
            "missing argument: decode needs ENCODED and READABLE" },
        UsageCase { "extraArgument", { "encode", "a", "b", "c" }, "unexpected argument \"c\"" },
        UsageCase { "unknownKind", { "decode", "--kind", "foo", "a", "b" },
            "unknown kind \"foo\": panel, io, launch or db" },
        UsageCase { "kindWithoutValue", { "decode", "a", "b", "--kind" }, "--kind needs a value" },
        UsageCase { "kindNotInName", { "decode", "a.bin", "b.xml" },
            "cannot tell the file kind from the name" }),
    [](const auto& info) { return std::string(info.param.name); });

// Readers do not look at the root, so without the check any XML encoded as an empty panel.
TEST_F(ProjectFileTool, encodeRefusesTheRootOfAnotherKind)
{
    WriteFile(Path("sim_db.xml"), "<?xml version=\"1.0\"?><sim_db><record/></sim_db>\n");
    WriteFile(Path("panel.xml"), "<?xml version=\"1.0\"?><simpnl_data/>\n");
    // The database text is offered as each of two other kinds; the panel text is then offered as a
    // database.
    for (const char* kind : { "panel", "io" }) {
        const ToolRun run
            = RunToolWithInput({ "encode", "--kind", kind, Path("sim_db.xml"), Path("out.cfg") });
        EXPECT_EQ(run.code, 1) << kind;
        EXPECT_TRUE(run.err.contains("the root element must be")) << run.err.constData();
    }
    EXPECT_EQ(
        RunToolWithInput({ "encode", "--kind", "db", Path("panel.xml"), Path("x.dat") }).code, 1);
    // A refused run must leave no output behind. This has to come before the next run, which does
    // create out.cfg.
    EXPECT_FALSE(QFileInfo::exists(Path("out.cfg")));
    // The same panel.xml is accepted under its own kind, so the refusal above was due to the kind
    // and not to an unusable file.
    EXPECT_EQ(
        RunToolWithInput({ "encode", "--kind", "panel", Path("panel.xml"), Path("out.cfg") }).code,
        0);
}

TEST_F(ProjectFileTool, dashIsStandardInputAndOutput)
{
    const QByteArray text = "Demo\n#1\n#2|Title\n";
    // "-" carries no file name to tell the kind from, hence --kind in both directions.
    const ToolRun encoded = RunToolWithInput({ "encode", "--kind", "launch", "-", "-" }, text);
    ASSERT_EQ(encoded.code, 0) << encoded.err.constData();
    ASSERT_FALSE(encoded.out.isEmpty());
    const ToolRun decoded
        = RunToolWithInput({ "decode", "--kind", "launch", "-", "-" }, encoded.out);
    ASSERT_EQ(decoded.code, 0) << decoded.err.constData();
    // Compared byte for byte, so anything else the tool printed to standard output would fail
    // here.
    EXPECT_EQ(decoded.out, text);
}

// A rename over /dev/stdout would replace the device node (or fail); it is written to instead.
TEST_F(ProjectFileTool, outputThatIsNoRegularFileIsWrittenToNotReplaced)
{
    WriteFile(Path("launch.txt"), "Demo\n#1\n");
    ASSERT_EQ(
        RunTool({ "encode", "--kind", "launch", Path("launch.txt"), Path("simlaunch.dat") }), 0);
    // The tool's standard output is a pipe to this process, so what it writes to /dev/stdout
    // arrives in run.out.
    const ToolRun run
        = RunToolWithInput({ "decode", "--kind", "launch", Path("simlaunch.dat"), "/dev/stdout" });
    EXPECT_EQ(run.code, 0) << run.err.constData();
    EXPECT_EQ(run.out, QByteArray("Demo\n#1\n"));
    EXPECT_TRUE(QFileInfo("/dev/stdout").exists());
}

TEST_F(ProjectFileTool, samePathForInputAndOutputIsRefused)
{
    WriteFile(Path("panel.xml"), "<?xml version=\"1.0\"?><simpnl_data/>\n");
    const QByteArray before = ReadFile(Path("panel.xml"));
    // Names the same file with a different string, so comparing the two paths as text would not
    // notice it.
    const QString sameThroughDot = m_dir.path() + "/./panel.xml";
    const ToolRun run
        = RunToolWithInput({ "encode", "--kind", "panel", Path("panel.xml"), sameThroughDot });
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains("the input and the output are the same file"));
    // The refusal has to come before the output is opened for writing, or the input would already
    // be emptied.
    EXPECT_EQ(ReadFile(Path("panel.xml")), before);
}

TEST_F(ProjectFileTool, negativeZeroKeepsItsSignThroughTheReadableDatabase)
{
    SIM_DATA_BASE_STRUCT record;
    record.type = 3;
    // -0.0 == 0.0 holds, so an equality check would miss a lost sign; the test looks at the text
    // and at signbit instead. The plain 0.0 beside it shows that the sign is not put on every
    // zero.
    record.double_data = { -0.0, 0.0 };
    record.float_data = { -0.0f };
    ASSERT_TRUE(SimDataBase::Store({ &record }, Path("sim_db.dat")));
    ASSERT_EQ(RunTool({ "decode", Path("sim_db.dat"), Path("db.xml") }), 0);
    EXPECT_TRUE(ReadFile(Path("db.xml")).contains("<double>-0|0</double>"));
    ASSERT_EQ(RunTool({ "encode", Path("db.xml"), Path("sim_db.dat") }), 0);
    QList<SIM_DATA_BASE_STRUCT*> records;
    ASSERT_TRUE(SimDataBase::Load(records, m_dir.path(), nullptr));
    ASSERT_EQ(records.size(), 1);
    EXPECT_TRUE(std::signbit(records[0]->double_data[0]));
    EXPECT_FALSE(std::signbit(records[0]->double_data[1]));
    EXPECT_TRUE(std::signbit(records[0]->float_data[0]));
    qDeleteAll(records);
}

} // namespace
