// Damaged and hostile project files found by independent checks: each is refused quickly, with
// bounded memory and a message that names the file and the fault.
#include "CoreTestSupport.h"
#include "app/core/ConfigIOFileIO.h"
#include "app/core/ConfigUIPnlFileIO.h"
#include "app/core/ErrorListDlg.h"
#include "app/core/ProjectFileRead.h"
#include "app/core/SimDataBase.h"
#include "app/core/SimDataBaseRecord.h"
#include "app/core/SimHwData.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"
#include "app/core/XmlFieldText.h"
#include "platform/Assets.h"
#include "platform/Console.h"

#include <QDataStream>
#include <cfloat>
#include <cmath>
#include <sys/stat.h>
#include <zlib.h>

using namespace CoreTest;

namespace {

// A stored project file whose decoded form is prefix, then unit repeated count times, then
// suffix; compressed in chunks, so a file that decodes to hundreds of megabytes is built
// without holding them.
QByteArray EncodeRepeated(const QByteArray& prefix, const QByteArray& unit, qint64 count,
    const QByteArray& suffix, int kind)
{
    // The decoded size goes in front of the zlib stream as four bytes, highest first, the layout
    // qUncompress reads. A total of 100000000, for example, gives 05 F5 E1 00.
    const qint64 total = prefix.size() + unit.size() * count + suffix.size();
    QByteArray out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = char((quint64(total) >> (24 - 8 * i)) & 0xFF);
    z_stream zs {};
    deflateInit(&zs, Z_DEFAULT_COMPRESSION);
    char buffer[64 * 1024];
    auto feed = [&](const QByteArray& bytes, int flush) {
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
        zs.avail_in = uInt(bytes.size());
        // A full output buffer means deflate may have more to write, so it is called again until
        // some room is left. With Z_FINISH that also marks the end of the stream.
        do {
            zs.next_out = reinterpret_cast<Bytef*>(buffer);
            zs.avail_out = sizeof(buffer);
            deflate(&zs, flush);
            out.append(buffer, int(sizeof(buffer) - zs.avail_out));
        } while (zs.avail_out == 0);
    };
    feed(prefix, Z_NO_FLUSH);
    // Feeds about 1 MiB at a time. For 100000000 single bytes that makes 95 blocks of 1048576 and
    // a last one of 385280, so one block at most is held in memory.
    const qint64 perBlock = qMax<qint64>(1, (1 << 20) / qMax(1, unit.size()));
    const QByteArray block = unit.repeated(int(perBlock));
    for (qint64 done = 0; done < count; done += perBlock)
        feed(count - done >= perBlock ? block : unit.repeated(int(count - done)), Z_NO_FLUSH);
    feed(suffix, Z_FINISH);
    deflateEnd(&zs);
    // Scrambling comes last, over the size bytes as well as the stream. The kind has to match the
    // file being imitated: 0 for simpnl.cfg and 3 for simlaunch.dat.
    ScrambleBytes(out, true, kind);
    return out;
}

// Ends inside an open rdata element, so whatever is repeated next becomes the text of that list.
// kItemEnd closes the element and all its parents.
const QByteArray kItemStart = "<?xml version=\"1.0\"?><simpnl_data><ui_grp><sub_wnd><item><rdata>";
const QByteArray kItemEnd = "</rdata></item></sub_wnd></ui_grp></simpnl_data>";

// Every line written to the console while the object lives.
class ConsoleLines
{
public:
    ConsoleLines()
    {
        QorvPlatform::SetConsoleSinkForTests([this](const QString& line) { m_lines.append(line); });
    }
    // The sink refers to this object, so it is removed before the collected lines are destroyed.
    ~ConsoleLines() { QorvPlatform::SetConsoleSinkForTests({}); }
    QStringList Matching(const QString& part) const { return m_lines.filter(part); }

private:
    QStringList m_lines;
};

// Gives a test its own folder and collects critical boxes as "title: text" in m_boxes instead of
// showing them.
class ProjectFileBounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetCriticalBoxHandler([this](const QString& title, const QString& text) {
            m_boxes.append(title + ": " + text);
        });
    }
    // The handler set in SetUp captures this fixture, so it must not stay installed after the test
    // object is gone.
    void TearDown() override { UseLoggingBoxes(); }
    QString Path(const char* name) const { return m_dir.filePath(name); }
    // Loads a panel file that is expected to fail and returns the first line of the error list.
    // value(0) gives an empty string when no error was listed, so a load that succeeds by mistake
    // fails the caller's check without reading out of range.
    QString LoadPanelError(const QString& path)
    {
        ErrorListDlg errors("t", "c", QString(), true);
        UI_PNL_STRUCT* tree = ConfigUIPnlFileIO("simpnl.cfg", &errors, true).Load(path, "QORV");
        // EXPECT rather than ASSERT, because a fatal googletest check can only be used in a
        // function returning void. Going on also means that a tree loaded by mistake is still
        // freed below.
        EXPECT_EQ(tree, nullptr);
        SimUIPnlHelper::DeleteData(tree);
        return errors.NumberedLines().value(0);
    }

    QTemporaryDir m_dir;
    QStringList m_boxes;
};

// One damaged file. The content is a function and not the bytes themselves, so the large files are
// built when their own case runs and not while the table is set up.
struct DamagedPanel
{
    const char* name;
    QByteArray (*content)();
    const char* messageStart; // after "1. Error: simpnl.cfg: File Loading Error: "
};

void PrintTo(const DamagedPanel& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedPanelFile : public ProjectFileBounds,
                         public ::testing::WithParamInterface<DamagedPanel>
{
};

} // namespace

// A 97 KB file of 100 million empty rdata entries once took 2 GB; now the decoded size is
// capped, and inflating stops there.
TEST_P(DamagedPanelFile, isRefusedWithItsReason)
{
    WriteFile(Path("simpnl.cfg"), GetParam().content());
    const QString line = LoadPanelError(Path("simpnl.cfg"));
    EXPECT_TRUE(line.startsWith(
        QString("1. Error: simpnl.cfg: File Loading Error: ") + GetParam().messageStart))
        << qPrintable(line);
}

// The rows with long lists stay far below the 16 MiB limit, so they reach the parser and are
// stopped by the entry cap. 70000 times "1|" and a final "1" make 70001 entries in about 140 KB.
INSTANTIATE_TEST_SUITE_P(Files, DamagedPanelFile,
    ::testing::Values(DamagedPanel { "hundredMillionEmptyRdataEntries",
                          [] { return EncodeRepeated(kItemStart, "|", 100000000, kItemEnd, 0); },
                          "the decoded file is larger than the 16 MiB limit" },
        DamagedPanel { "listPastItsEntryCap",
            [] { return EncodeRepeated(kItemStart, "1|", 70000, "1" + kItemEnd, 0); },
            "the list rdata holds more than 65536 entries (line 1, column" },
        DamagedPanel { "repeatedListsPastTheCapTogether",
            [] {
                // Each list has about 40000 entries and would pass the cap of 65536 alone.
                // Together they hold about 80000, so the count has to run on from one rdata
                // element to the next of the same item.
                return EncodeRepeated(kItemStart, "|", 40000,
                    "</rdata><rdata>" + QByteArray(40000, '|') + kItemEnd, 0);
            },
            "the list rdata holds more than 65536 entries" },
        DamagedPanel { "fortyThousandRootAttributes",
            [] {
                // The newline puts the root tag on the second line of the XML, which is the
                // position the message has to give. The names a0 to a39999 all differ, so the file
                // is not refused for a duplicate attribute instead.
                QByteArray xml = "<?xml version=\"1.0\"?>\n<simpnl_data";
                for (int i = 0; i < 40000; ++i)
                    xml += " a" + QByteArray::number(i) + "=\"1\"";
                xml += "><dp_math>1</dp_math></simpnl_data>";
                EncodeDecodeData(xml, true, 0);
                return xml;
            },
            "start tag with attributes at line 2" },
        DamagedPanel { "truncatedZlibStream",
            [] {
                QByteArray b = "<simpnl_data><dp_math>1</dp_math></simpnl_data>";
                EncodeDecodeData(b, true, 0);
                return b.left(b.size() - 6);
            },
            "the file cannot be decoded" },
        DamagedPanel { "xmlFaultGivesLineAndColumn",
            [] {
                // The wrong end tag stands on the third line of the XML: two spaces and the ten
                // characters of "</sub_wnd>" end at column 12.
                QByteArray b = "<simpnl_data>\n<ui_grp>\n  </sub_wnd></simpnl_data>";
                EncodeDecodeData(b, true, 0);
                return b;
            },
            "Opening and ending tag mismatch. (line 3, column 12)" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFileBounds, markupInsideCommentsAndTextIsNoAttribute)
{
    // Holds text that looks like attributes in three places where it is none: the XML declaration,
    // a comment and a CDATA section. The check for attributes in start tags has to let all of them
    // pass, and the CDATA text must arrive unchanged in dlls.
    WriteEncoded(Path("simpnl.cfg"),
        "<?xml version=\"1.0\"?><!-- <a b=\"1\"> --><simpnl_data><dp_math>3</dp_math>"
        "<dlls><![CDATA[<x y=\"2\">]]></dlls><empty/></simpnl_data>");
    ErrorListDlg errors("t", "c", QString(), true);
    UI_PNL_STRUCT* tree
        = ConfigUIPnlFileIO("simpnl.cfg", &errors, true).Load(Path("simpnl.cfg"), "QORV");
    ASSERT_NE(tree, nullptr) << qPrintable(errors.NumberedLines().join('\n'));
    EXPECT_EQ(tree->dp_math, 3);
    EXPECT_EQ(tree->dlls, QStringList { "<x y=\"2\">" });
    SimUIPnlHelper::DeleteData(tree);
}

TEST_F(ProjectFileBounds, missingFileNamesTheResolvedPathNotAssets)
{
    // The environment variable decides where "assets:/" points. It is cleared right after the load
    // and before the check, so a failure here does not affect later tests.
    qputenv(QorvPlatform::kAssetsEnv, m_dir.path().toUtf8());
    const QString line = LoadPanelError("assets:/simpnl.cfg");
    qunsetenv(QorvPlatform::kAssetsEnv);
    EXPECT_EQ(line,
        "1. Error: Cannot open file: " + m_dir.path() + "/simpnl.cfg No such file or directory");
}

// Opening a FIFO for reading waits for a writer for good; each reader refuses it unopened.
TEST_F(ProjectFileBounds, fifoIsRefusedByEveryReaderWithoutOpeningIt)
{
    // Puts a FIFO in place of each of the four project files. No process ever writes to them, so a
    // reader that opened one would block and the test would hang instead of failing.
    for (const char* name : { "simpnl.cfg", "simio.cfg", "sim_db.dat", "simlaunch.dat" })
        ASSERT_EQ(mkfifo(Path(name).toLocal8Bit().constData(), 0600), 0) << name;
    EXPECT_EQ(LoadPanelError(Path("simpnl.cfg")),
        "1. Error: Cannot open file: " + Path("simpnl.cfg") + " not a regular file");

    ErrorListDlg errors("t", "c", QString(), true);
    EXPECT_EQ(ConfigIOFileIO("simio.cfg", &errors, true).Load(Path("simio.cfg"), "QORV"), nullptr);
    EXPECT_EQ(errors.NumberedLines(),
        QStringList { "1. Error: Cannot open file: " + Path("simio.cfg") + " not a regular file" });

    ConsoleLines console;
    QList<SIM_DATA_BASE_STRUCT*> records;
    EXPECT_FALSE(SimDataBase::Load(records, m_dir.path(), nullptr));
    // The box keeps its general wording, while the path and the reason go to the console line
    // checked next.
    EXPECT_EQ(m_boxes, QStringList { "QORV: Cannot load simulation database file." });
    EXPECT_EQ(console
                  .Matching("Cannot load simulation database file. " + Path("sim_db.dat")
                      + ": not a regular file")
                  .size(),
        1);

    QString name = "keep";
    QStringList items { "a" };
    // With false the call loads. A file that cannot be opened leaves both arguments untouched,
    // whereas a damaged one empties them, as the test with sixty million entries shows.
    SimDataBase::LoadStorePrevProjectLaunchPara(name, items, m_dir.path(), false);
    EXPECT_EQ(name, "keep");
    EXPECT_EQ(items, QStringList { "a" });
    EXPECT_EQ(console.Matching("Cannot open file: " + Path("simlaunch.dat") + " not a regular file")
                  .size(),
        1);
}

TEST_F(ProjectFileBounds, damagedDataBaseKeepsItsBoxAndSaysWhyInTheMessageWindow)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Claims three records but follows with only eight bytes. The count has to be checked
        // against the file's size before it is used to read or reserve anything.
        out << qint32(3) << qint64(1);
    }
    WriteFile(Path("sim_db.dat"), bytes);
    ConsoleLines console;
    QList<SIM_DATA_BASE_STRUCT*> records;
    EXPECT_FALSE(SimDataBase::Load(records, m_dir.path(), nullptr));
    // A refused file must leave no partly read records in the caller's list.
    EXPECT_TRUE(records.isEmpty());
    EXPECT_EQ(m_boxes, QStringList { "QORV: Cannot load simulation database file." });
    EXPECT_EQ(console
                  .Matching("Cannot load simulation database file. " + Path("sim_db.dat")
                      + ": record count 3 does not fit the file")
                  .size(),
        1);
}

// 233 KB holding 60 million empty launch entries once cost a gigabyte; now it is refused at the
// decoded-size cap, read as empty as described, and said once.
TEST_F(ProjectFileBounds, launchFileOfSixtyMillionEntriesReadsAsEmptyAndSaysSoOnce)
{
    QByteArray head;
    {
        QDataStream out(&head, QIODevice::WriteOnly);
        // Writes by hand what QDataStream stores for a name and a string list: the name, then the
        // number of entries. Each entry that follows is four zero bytes, a string of length 0, so
        // the decoded size is about 240 MB.
        out << QString("p") << quint32(60000000);
    }
    WriteFile(Path("simlaunch.dat"),
        EncodeRepeated(head, QByteArray(4, '\0'), 60000000, QByteArray(), 3));
    ConsoleLines console;
    QString name = "keep";
    QStringList items { "a" };
    SimDataBase::LoadStorePrevProjectLaunchPara(name, items, m_dir.path(), false);
    // Both arguments held something before the call, so empty results show that a damaged file
    // overwrites them.
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(items.isEmpty());
    const QStringList said = console.Matching("Damaged launch file " + Path("simlaunch.dat"));
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].contains("larger than the 1 MiB limit")) << qPrintable(said[0]);
}

TEST_F(ProjectFileBounds, launchListPastItsEntryCapIsDamaged)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // Each "#" takes four bytes of length and two of text, so 5000 entries decode to about 30
        // KB. That is well under the 1 MiB limit, so it is the entry cap of 4096 that refuses the
        // list.
        out << QString("p") << QStringList(QVector<QString>(5000, "#").toList());
    }
    EncodeDecodeData(bytes, true, 3);
    WriteFile(Path("simlaunch.dat"), bytes);
    QString name;
    QStringList items;
    QString reason;
    // Calls the reader directly to get the reason as text, without going through the console.
    EXPECT_FALSE(SimDataBase::ReadLaunchFile(Path("simlaunch.dat"), name, items, &reason));
    EXPECT_TRUE(reason.contains("the launch list holds 5000 entries, more than 4096"))
        << qPrintable(reason);
}

TEST_F(ProjectFileBounds, missingLaunchFileSaysNothing)
{
    ConsoleLines console;
    QString name = "keep";
    QStringList items;
    // A missing file changes nothing and prints nothing, unlike the FIFO above, which is there but
    // cannot be read and is reported.
    SimDataBase::LoadStorePrevProjectLaunchPara(name, items, m_dir.path(), false);
    EXPECT_EQ(name, "keep");
    EXPECT_TRUE(console.Matching("simlaunch.dat").isEmpty());
}

// Double first, then float: only a value whose rounding to float overflows saturates.
struct FloatText
{
    const char* name;
    const char* text;
    float expected;
};

void PrintTo(const FloatText& c, std::ostream* os)
{
    *os << c.name;
}

class FloatFromText : public ::testing::TestWithParam<FloatText>
{
};

TEST_P(FloatFromText, roundsAsDoubleThenFloat)
{
    QVector<float> values;
    XmlFieldText::AppendFloats(GetParam().text, values);
    // One value is appended even for text that is no number; "x" gives 0, so the positions of the
    // other values in a list do not shift.
    ASSERT_EQ(values.size(), 1);
    EXPECT_EQ(values[0], GetParam().expected);
    // -0.0f and 0.0f compare equal, so the sign has to be checked separately for "-0" to mean
    // anything.
    EXPECT_EQ(std::signbit(values[0]), std::signbit(GetParam().expected));
}

// The edge lies halfway between FLT_MAX and 2^128. A value just below it rounds down to FLT_MAX,
// while the exact middle goes to the even neighbour, 2^128, which a float cannot hold, so it
// becomes infinity. Comparing the text's value with FLT_MAX alone would wrongly turn
// 3.40282347e+38 into infinity, because as a double it is slightly larger.
INSTANTIATE_TEST_SUITE_P(Values, FloatFromText,
    ::testing::Values(FloatText { "floatMaxAsPrinted", "3.40282347e+38", FLT_MAX },
        FloatText { "floatMaxShortest", "3.4028235e38", FLT_MAX },
        FloatText { "negativeFloatMax", "-3.40282347e+38", -FLT_MAX },
        FloatText { "justBelowTheRoundingEdge", "3.402823567797336e38", FLT_MAX },
        FloatText { "atTheRoundingEdge", "3.4028235677973366163753939545814256845e38", INFINITY },
        FloatText { "beyondFloatRange", "1e39", INFINITY },
        FloatText { "negativeBeyond", "-1e39", -INFINITY },
        FloatText { "negativeZero", "-0", -0.0f }, FloatText { "notANumber", "x", 0.0f }),
    [](const auto& info) { return std::string(info.param.name); });
