/*
 * Covers saving and loading the panel tree with ConfigUIPnlFileIO, from the exact stored text to
 * the wording of failures. SampleTree builds a tree in memory, Save writes it as scrambled XML,
 * Load reads it back and ExpectSameTree compares the two. Hand-written XML goes through LoadXml to
 * pin down the reading rules for single elements. Messages leave by two channels, which the
 * PanelFile fixture records separately: critical boxes in m_boxes and error-list entries in
 * m_errors. Loaded trees belong to the caller and are held in Tree, which frees them with
 * SimUIPnlHelper::DeleteData.
 */
#include "CoreTestSupport.h"
#include "app/core/ConfigUIPnlFileIO.h"
#include "app/core/CriticalBox.h"
#include "app/core/ErrorListDlg.h"
#include "app/core/SimUIPnlHelper.h"
#include "app/core/UiPnlData.h"

#include <QDir>
#include <csignal>
#include <memory>
#include <sys/resource.h>

using namespace CoreTest;

namespace {

using Tree = std::unique_ptr<UI_PNL_STRUCT, void (*)(UI_PNL_STRUCT*)>;

// Takes ownership of root. Null is allowed, so the result of a failed Load can be passed straight
// in and then tested.
Tree MakeTree(UI_PNL_STRUCT* root = nullptr)
{
    return Tree(root, &SimUIPnlHelper::DeleteData);
}

// Links the item both ways: the window lists it and the item points back to the window. The
// returned pointer is only for filling in fields; the item stays part of the tree.
UI_PNL_ITEM_STRUCT* AddItem(UI_PNL_SUB_WND_STRUCT* wnd, uint32_t id)
{
    auto* item = new UI_PNL_ITEM_STRUCT;
    item->blk_id = id;
    item->sub_wnd = wnd;
    wnd->items.append(item);
    return item;
}

// A tree that holds every field kind: empty and "|"-joined lists, floats, other blocks.
Tree SampleTree()
{
    Tree root = MakeTree(new UI_PNL_STRUCT);
    root->dp_math = 2;
    auto* group = new UI_PNL_GROUP_STRUCT;
    group->name = "Main & <tab>";
    root->groups.append(group);
    auto* wnd = new UI_PNL_SUB_WND_STRUCT;
    wnd->name = "Controls";
    wnd->type = 1;
    // The back pointer is set by hand here, whereas after a load the reader must have set it,
    // which ExpectSameTree checks.
    wnd->group = group;
    group->sub_wnds.append(wnd);
    // This id is above the signed 32-bit range and checks that ids are handled as unsigned.
    UI_PNL_ITEM_STRUCT* slider = AddItem(wnd, 4000000000u);
    slider->blk_type = 54;
    slider->blk_title = "Speed";
    slider->blk_units = "rpm";
    slider->blk_en = true;
    slider->data_type = 2;
    slider->data_size = 3;
    // The empty middle entry must survive as "a||c d". Item lists keep empty parts, unlike fpatha,
    // where they are dropped.
    slider->sdata = QStringList { "a", "", "c d" };
    // Each value fits in six significant digits, the precision of the file, so the comparison
    // after loading can be exact.
    slider->rdata = { 0.5f, -2.5e-7f, 1e6f, 100.0f };
    slider->idata = { 1, -2, 2147483647 };
    UI_PNL_ITEM_STRUCT* meter = AddItem(wnd, 7);
    meter->blk_type = 104;
    // The lists of this item hold one empty or zero element instead of none. An empty list in an
    // item reads back as one element, so a truly empty one would not compare equal after the round
    // trip.
    meter->sdata = QStringList { "" };
    meter->rdata = { 0.0f };
    meter->idata = { 0 };
    auto* plots = new UI_PNL_SUB_WND_STRUCT;
    plots->name = "Plots";
    plots->type = 2;
    plots->group = group;
    group->sub_wnds.append(plots);
    root->groups.append(new UI_PNL_GROUP_STRUCT); // an empty group
    auto* block = new UI_PNL_OTH_BLK_STRUCT;
    block->blk_id = 11;
    block->ref_id = 12;
    block->custom_type = 10067;
    block->blk_para = QStringList { "x", "y" };
    block->blk_para_gen = QStringList { "Sms%Pass%1234%1234", "Sms%Age%ten%x" };
    root->oth_blks.append(block);
    // ftimea is left empty on purpose of the comparison: lists at the root, unlike those of an
    // item, read back as empty.
    root->fpatha = QStringList { "a", "b" };
    root->dlls = QStringList { "libmodel.so" };
    return root;
}

// Expects b to be the loaded tree. The size checks are ASSERTs because the loops index both lists
// with the same counter; a mismatch leaves this function early, though the calling test carries
// on. Floats are compared exactly.
void ExpectSameTree(const UI_PNL_STRUCT& a, const UI_PNL_STRUCT& b)
{
    EXPECT_EQ(a.dp_math, b.dp_math);
    ASSERT_EQ(a.groups.size(), b.groups.size());
    for (int g = 0; g < a.groups.size(); ++g) {
        EXPECT_EQ(a.groups[g]->name, b.groups[g]->name);
        ASSERT_EQ(a.groups[g]->sub_wnds.size(), b.groups[g]->sub_wnds.size());
        for (int w = 0; w < a.groups[g]->sub_wnds.size(); ++w) {
            const UI_PNL_SUB_WND_STRUCT* wa = a.groups[g]->sub_wnds[w];
            const UI_PNL_SUB_WND_STRUCT* wb = b.groups[g]->sub_wnds[w];
            EXPECT_EQ(wa->name, wb->name);
            EXPECT_EQ(wa->type, wb->type);
            // Back pointers are compared with the parents inside b, since a loaded tree must refer
            // to its own nodes and not to those of a.
            EXPECT_EQ(wb->group, b.groups[g]);
            ASSERT_EQ(wa->items.size(), wb->items.size());
            for (int i = 0; i < wa->items.size(); ++i) {
                const UI_PNL_ITEM_STRUCT* ia = wa->items[i];
                const UI_PNL_ITEM_STRUCT* ib = wb->items[i];
                EXPECT_EQ(ia->blk_type, ib->blk_type);
                EXPECT_EQ(ia->blk_id, ib->blk_id);
                EXPECT_EQ(ia->data_type, ib->data_type);
                EXPECT_EQ(ia->data_size, ib->data_size);
                EXPECT_EQ(ia->blk_title, ib->blk_title);
                EXPECT_EQ(ia->blk_units, ib->blk_units);
                EXPECT_EQ(ia->blk_en, ib->blk_en);
                EXPECT_EQ(ia->sdata, ib->sdata);
                EXPECT_EQ(ia->rdata, ib->rdata);
                EXPECT_EQ(ia->idata, ib->idata);
                EXPECT_EQ(ib->sub_wnd, wb);
            }
        }
    }
    ASSERT_EQ(a.oth_blks.size(), b.oth_blks.size());
    for (int k = 0; k < a.oth_blks.size(); ++k) {
        EXPECT_EQ(a.oth_blks[k]->blk_id, b.oth_blks[k]->blk_id);
        EXPECT_EQ(a.oth_blks[k]->ref_id, b.oth_blks[k]->ref_id);
        EXPECT_EQ(a.oth_blks[k]->custom_type, b.oth_blks[k]->custom_type);
        EXPECT_EQ(a.oth_blks[k]->blk_para, b.oth_blks[k]->blk_para);
        EXPECT_EQ(a.oth_blks[k]->blk_para_gen, b.oth_blks[k]->blk_para_gen);
    }
    EXPECT_EQ(a.fpatha, b.fpatha);
    EXPECT_EQ(a.ftimea, b.ftimea);
    EXPECT_EQ(a.dlls, b.dlls);
}

// Gives each test a temporary folder, an empty error list and a handler that records critical
// boxes instead of showing them.
class PanelFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The handler captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed. Otherwise a later box would write into a dead object.
        SetCriticalBoxHandler([this](const QString& title, const QString& text) {
            m_boxes.append(title + ": " + text);
        });
    }
    void TearDown() override { UseLoggingBoxes(); }
    QString Path() const { return m_dir.filePath("simpnl.cfg"); }

    // Stores body as the content of the root element and loads it quietly. Failures land in
    // m_errors and give an empty Tree, so tests check the result before using it.
    Tree LoadXml(const QByteArray& body)
    {
        WriteEncoded(Path(), "<?xml version=\"1.0\"?><simpnl_data>" + body + "</simpnl_data>");
        ConfigUIPnlFileIO io("simpnl.cfg", &m_errors, true);
        return MakeTree(io.Load(Path(), "QORV"));
    }

    QTemporaryDir m_dir;
    // Each entry has the form "title: text", in the order the boxes were raised.
    QStringList m_boxes;
    ErrorListDlg m_errors { "t", "c", QString(), true };
};

TEST_F(PanelFile, savedTreeReadsBackEqual)
{
    Tree tree = SampleTree();
    // No error list is given and boxes are enabled, so the empty m_boxes at the end shows that
    // neither step complained.
    ConfigUIPnlFileIO io("simpnl.cfg", nullptr, false);
    ASSERT_TRUE(io.Save(Path(), tree.get(), "QORV"));
    Tree loaded = MakeTree(io.Load(Path(), "QORV"));
    ASSERT_TRUE(loaded);
    ExpectSameTree(*tree, *loaded);
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(PanelFile, storedBytesAreTheScrambledDocumentOfTheLayout)
{
    Tree tree = SampleTree();
    ASSERT_TRUE(ConfigUIPnlFileIO("simpnl.cfg", nullptr, false).Save(Path(), tree.get(), "QORV"));
    QByteArray bytes = ReadFile(Path());
    // Undoes the scramble with kind 0, the kind of this file, so the checks below see the plain
    // XML.
    EncodeDecodeData(bytes, false, 0);
    const QString xml = QString::fromUtf8(bytes);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<simpnl_data>\n"));
    EXPECT_TRUE(xml.contains("        <sub_wnd>\n            <name>Controls</name>\n"));
    // Floats use the short form with six significant digits: 1e6 becomes 1e+06, while 100 stays
    // plain.
    EXPECT_TRUE(xml.contains("<rdata>0.5|-2.5e-07|1e+06|100</rdata>"));
    EXPECT_TRUE(xml.contains("<idata>1|-2|2147483647</idata>"));
    EXPECT_TRUE(xml.contains("<blk_id>4000000000</blk_id>"));
    EXPECT_TRUE(xml.contains("<blk_en>1</blk_en>"));
    EXPECT_TRUE(xml.contains("<ftimea></ftimea>") || xml.contains("<ftimea/>"));
}

TEST_F(PanelFile, emptyListsReadAsOneElement)
{
    // Splitting an empty text still gives one part. It stays "" for strings and parses as 0 for
    // numbers, so none of the three lists comes back empty.
    Tree tree = LoadXml("<ui_grp><sub_wnd><item><sdata></sdata><rdata></rdata><idata></idata>"
                        "</item></sub_wnd></ui_grp>");
    ASSERT_TRUE(tree);
    const UI_PNL_ITEM_STRUCT* item = tree->groups[0]->sub_wnds[0]->items[0];
    EXPECT_EQ(item->sdata, QStringList { "" });
    EXPECT_EQ(item->rdata, QVector<float> { 0.0f });
    EXPECT_EQ(item->idata, QVector<int32_t> { 0 });
    EXPECT_EQ(item->data_size, 1);
    EXPECT_FALSE(item->blk_en);
}

TEST_F(PanelFile, repeatedElementsAppendOrReplaceAsTheirKindSays)
{
    // Repeated rdata elements add up, so 1|2, 3 and 3.14159265 make four values. A repeated sdata
    // replaces the earlier one, which leaves only b and c. A blk_en of 7 counts as true, and a
    // blk_type that is no number becomes 0.
    Tree tree = LoadXml("<ui_grp><sub_wnd><item><rdata>1|2</rdata><rdata>3</rdata>"
                        "<sdata>a</sdata><sdata>b|c</sdata><rdata>3.14159265</rdata>"
                        "<blk_en>7</blk_en><blk_type>x</blk_type></item></sub_wnd></ui_grp>"
                        "<fpatha>a||b</fpatha><fpatha>c</fpatha><dlls></dlls>");
    ASSERT_TRUE(tree);
    const UI_PNL_ITEM_STRUCT* item = tree->groups[0]->sub_wnds[0]->items[0];
    EXPECT_EQ(item->rdata, (QVector<float> { 1.0f, 2.0f, 3.0f, 3.14159265f }));
    EXPECT_EQ(item->sdata, (QStringList { "b", "c" }));
    EXPECT_TRUE(item->blk_en);
    EXPECT_EQ(item->blk_type, 0);
    // At the root fpatha appends across elements and skips empty parts: "a||b" and then "c" give
    // a, b, c.
    EXPECT_EQ(tree->fpatha, (QStringList { "a", "b", "c" }));
    EXPECT_TRUE(tree->dlls.isEmpty());
}

TEST_F(PanelFile, floatsAreStoredWithSixSignificantDigits)
{
    // Loading keeps the full float; the digits are lost on saving, when 3.14159265 is written as
    // 3.14159.
    Tree tree = LoadXml("<ui_grp><sub_wnd><item><rdata>3.14159265</rdata></item></sub_wnd>"
                        "</ui_grp>");
    ASSERT_TRUE(tree);
    ConfigUIPnlFileIO io("simpnl.cfg", nullptr, true);
    ASSERT_TRUE(io.Save(Path(), tree.get(), "QORV"));
    Tree again = MakeTree(io.Load(Path(), "QORV"));
    EXPECT_EQ(again->groups[0]->sub_wnds[0]->items[0]->rdata, QVector<float> { 3.14159f });
}

TEST_F(PanelFile, itemOutsideASubWindowIsNotRead)
{
    // One item sits directly under the root and one directly under a group. Both are skipped
    // without failing the load, and the group around the second keeps its name.
    Tree tree = LoadXml("<item><blk_id>5</blk_id></item><ui_grp><name>G</name><item>"
                        "<blk_id>6</blk_id></item></ui_grp>");
    ASSERT_TRUE(tree);
    ASSERT_EQ(tree->groups.size(), 1);
    EXPECT_EQ(tree->groups[0]->name, "G");
    EXPECT_TRUE(tree->groups[0]->sub_wnds.isEmpty());
}

TEST_F(PanelFile, truncatedFileGivesNullEvenAfterCompleteGroups)
{
    // The first group is complete and the second is cut off. Load must return null and not a tree
    // with only the first group, and it reports the problem once.
    WriteEncoded(Path(), "<simpnl_data><ui_grp><name>A</name></ui_grp><ui_grp><name>B");
    ConfigUIPnlFileIO io("simpnl.cfg", &m_errors, true);
    EXPECT_EQ(io.Load(Path(), "QORV"), nullptr);
    ASSERT_EQ(m_errors.NumberedLines().size(), 1);
    EXPECT_TRUE(
        m_errors.NumberedLines()[0].startsWith("1. Error: simpnl.cfg: File Loading Error: "));
}

// The failure wording of every bad file; a box only when not quiet, always an error-list entry.
struct BadFile
{
    // Becomes the last part of the test name, so it must be unique and may hold only letters,
    // digits and underscores.
    const char* name;
    // Builds the bytes to store. Null means that no file is written, which gives the missing-file
    // cases.
    QByteArray (*content)();
    // Passed to the reader. True suppresses the box but not the error-list entry.
    bool quiet;
    const char* message; // with %1 for the full path
};

void PrintTo(const BadFile& param, std::ostream* os)
{
    *os << param.name;
}

// PanelFile derives from plain Test, so the parameter comes in through WithParamInterface, and the
// fixture's set-up is reused.
class PanelFileFailure : public PanelFile, public ::testing::WithParamInterface<BadFile>
{
};

TEST_P(PanelFileFailure, reportsTheFixedWording)
{
    const BadFile& bad = GetParam();
    if (bad.content)
        WriteFile(Path(), bad.content());
    ConfigUIPnlFileIO io("simpnl.cfg", &m_errors, bad.quiet);
    EXPECT_EQ(io.Load(Path(), "QORV"), nullptr);
    // Only the missing-file messages contain %1. For the others arg returns the text unchanged.
    const QString expected = QString(bad.message).arg(Path());
    EXPECT_EQ(m_errors.NumberedLines(), QStringList { "1. Error: " + expected });
    if (bad.quiet)
        EXPECT_TRUE(m_boxes.isEmpty());
    else
        EXPECT_EQ(m_boxes, QStringList { "QORV: " + expected });
}

// The XML itself is valid, but it is scrambled as kind 3 where the reader expects kind 0, so
// decoding fails before any parsing.
QByteArray WrongKind()
{
    QByteArray b = "<simpnl_data><dp_math>1</dp_math></simpnl_data>";
    EncodeDecodeData(b, true, 3);
    return b;
}
QByteArray Garbage()
{
    return QByteArray("\x13\x99garbage that is no project file", 32);
}
// The file exists with zero bytes, which has its own message, apart from the one for data that
// cannot be decoded.
QByteArray Empty()
{
    return QByteArray();
}
// Scrambled correctly, so it passes decoding and fails only in the XML parser. The wrong end tag
// finishes at character 13 + 8 + 10 = 31, the column in the expected message.
QByteArray BadXml()
{
    QByteArray b = "<simpnl_data><ui_grp></sub_wnd></simpnl_data>";
    EncodeDecodeData(b, true, 0);
    return b;
}

// The two missing-file cases differ only in quiet, which shows that the wording is the same with
// and without a box.
INSTANTIATE_TEST_SUITE_P(Files, PanelFileFailure,
    ::testing::Values(
        BadFile { "missingQuiet", nullptr, true, "Cannot open file: %1 No such file or directory" },
        BadFile { "missingLoud", nullptr, false, "Cannot open file: %1 No such file or directory" },
        BadFile { "wrongKind", WrongKind, false,
            "simpnl.cfg: File Loading Error: the file cannot be decoded (damaged, truncated or "
            "not scrambled as this kind of project file)" },
        BadFile { "garbage", Garbage, true,
            "simpnl.cfg: File Loading Error: the file cannot be decoded (damaged, truncated or "
            "not scrambled as this kind of project file)" },
        BadFile { "empty", Empty, true, "simpnl.cfg: File Loading Error: the file is empty" },
        BadFile { "badXml", BadXml, true,
            "simpnl.cfg: File Loading Error: Opening and ending tag mismatch. (line 1, column "
            "31)" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelFile, unwritableTargetReportsCannotWrite)
{
    Tree tree = SampleTree();
    ConfigUIPnlFileIO io("simpnl.cfg", &m_errors, false);
    // Save does not create missing folders, so this path cannot be opened for writing.
    const QString path = m_dir.filePath("missing-folder/simpnl.cfg");
    EXPECT_FALSE(io.Save(path, tree.get(), "QORV"));
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(m_boxes[0].startsWith("QORV: Cannot write file: simpnl.cfg "));
    EXPECT_TRUE(m_errors.IsErrorsPresent());
}

// A write that fails part-way (the file-size limit stops it) reports failure, keeps the old file
// and leaves no temporary file behind.
TEST_F(PanelFile, failedWriteKeepsTheOldFile)
{
    WriteFile(Path(), "old contents");
    Tree tree = SampleTree();
    // Adds 200 items with differing titles, so that the compressed file is well above the 64-byte
    // limit set below.
    for (int i = 0; i < 200; ++i)
        AddItem(tree->groups[0]->sub_wnds[0], uint32_t(i))->blk_title = QString::number(i * 7919);
    // Going over the file-size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error that Save can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
    // afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ConfigUIPnlFileIO io("simpnl.cfg", &m_errors, true);
    const bool saved = io.Save(Path(), tree.get(), "QORV");
    // The limit covers the whole process, so it is lifted before the checks, and the result of
    // Save is kept in a variable until then.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(Path()), QByteArray("old contents"));
    // Lists the whole folder, so a leftover temporary file under any name would show up here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList { "simpnl.cfg" });
    ASSERT_EQ(m_errors.NumberedLines().size(), 1);
    EXPECT_TRUE(m_errors.NumberedLines()[0].startsWith("1. Error: Cannot write file: simpnl.cfg"));
}

} // namespace
