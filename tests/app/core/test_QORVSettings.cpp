/*
 * Writes small QORV.cfg documents into temporary folders, loads them into the settings object and
 * checks its fields, then often saves and checks the text written back. The file is looked for in
 * the base folder first and in the application folder second, while saving goes to the base
 * folder. All tests share one settings object for the whole process, so SetUp puts back the
 * folders and a chosen set of fields; a test that depends on any other field must set or load it
 * itself. Box messages are collected in m_boxes instead of being shown.
 */
#include "CoreTestSupport.h"
#include "app/core/CriticalBox.h"
#include "app/core/QORVSettings.h"
#include "app/core/QorvSettingsFileIO.h"

#include <QDir>
#include <memory>

using namespace CoreTest;

namespace {

// The singleton is made once per process; each test points its folders at fresh ones and
// reloads, which is what Initialize does the first time.
class Settings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Installed before Initialize, whose first call loads the settings and may already report
        // a missing file. The handler captures this fixture, so TearDown must replace it before
        // the fixture is destroyed.
        SetCriticalBoxHandler([this](const QString&, const QString& text) { m_boxes << text; });
        // Only the first call in the process sets the folders; later calls keep the old ones,
        // which is why both are assigned by hand below.
        QORVSettings::Initialize(nullptr, m_base.path(), m_app.path());
        // Drops a message from that first load, so tests can count their own boxes from zero.
        m_boxes.clear();
        S().m_baseFolder = m_base.path();
        S().m_appFolder = m_app.path();
        S().m_dirs.clear();
        S().m_thwPath.clear();
        S().m_accel2d = false;
        S().m_htmlHelp = true;
        // -1 means no CPU is set: Load gives it for unusable text, and Save then leaves the
        // element out.
        S().m_modelCpu = -1;
        S().m_rtvPassPhrase.clear();
        S().m_rtvFullScreen = false;
        S().m_rtvSystemEvents = false;
        S().m_rtvInputSink.clear();
    }
    void TearDown() override { UseLoggingBoxes(); }
    static QORVSettings& S() { return *QORVSettings::Inst(); }
    static QByteArray Doc(const QByteArray& body)
    {
        return "<?xml version=\"1.0\"?>\n<qorv_settings_data>" + body + "</qorv_settings_data>\n";
    }

    QTemporaryDir m_base;
    QTemporaryDir m_app;
    QStringList m_boxes;
};

TEST_F(Settings, fileInTheApplicationFolderIsReadWhenTheBaseHasNone)
{
    // 2 counts as on, and text that is no number as off. Both results differ from what SetUp
    // assigned, so they prove the file was read.
    WriteFile(m_app.filePath("QORV.cfg"), Doc("<accel_2d>2</accel_2d><html_help>x</html_help>"));
    S().Load();
    EXPECT_TRUE(m_boxes.isEmpty());
    EXPECT_TRUE(S().m_accel2d);
    EXPECT_FALSE(S().m_htmlHelp);
    EXPECT_EQ(QorvSettingsFileIO::LoadPath(S()), m_app.filePath("QORV.cfg"));
    // Saving goes to the base folder although the file came from the application folder, and from
    // then on LoadPath prefers the new copy.
    S().Save();
    EXPECT_TRUE(QFile::exists(m_base.filePath("QORV.cfg")));
    EXPECT_EQ(QorvSettingsFileIO::LoadPath(S()), m_base.filePath("QORV.cfg"));
}

TEST_F(Settings, relativeFoldersBecomeAbsoluteAndAMissingToolPathTheBase)
{
    QDir(m_base.path()).mkpath("blocks/std");
    QDir(m_base.path()).mkpath("tools");
    // Of the four entries in dirs, blocks/std exists below the base and becomes absolute, the
    // empty one is dropped, /abs/x is absolute already, and nowhere is not found and stays as
    // written.
    WriteFile(m_base.filePath("QORV.cfg"),
        Doc("<dirs>blocks/std||/abs/x|nowhere</dirs><thw_path>tools</thw_path>"
            "<qtc_path>/no/ide</qtc_path><pyinc_dirs>i|j</pyinc_dirs>"));
    S().Load();
    EXPECT_EQ(S().m_dirs, (QStringList { m_base.filePath("blocks/std"), "/abs/x", "nowhere" }));
    EXPECT_EQ(S().m_thwPath, m_base.filePath("tools"));
    // A missing folder here ends up empty, whereas a missing thw_path falls back to the base
    // folder, as the second file shows.
    EXPECT_TRUE(S().m_qtcPath.isEmpty());
    EXPECT_EQ(S().m_pyincDirs, (QStringList { "i", "j" }));
    WriteFile(m_base.filePath("QORV.cfg"), Doc("<thw_path>missing</thw_path>"));
    S().Load();
    EXPECT_EQ(S().m_thwPath, m_base.path());
}

TEST_F(Settings, savedSettingsStoreFoldersRelativeToTheBase)
{
    // Only a folder below the base is shortened; /elsewhere keeps its absolute form. Neither
    // folder has to exist for this.
    S().m_dirs = QStringList { m_base.filePath("blocks"), "/elsewhere" };
    S().m_thwPath = m_base.filePath("tools");
    S().Save();
    const QString xml = QString::fromUtf8(ReadFile(m_base.filePath("QORV.cfg")));
    EXPECT_TRUE(xml.contains("<dirs>blocks|/elsewhere</dirs>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<thw_path>tools</thw_path>"));
    EXPECT_TRUE(xml.contains("<accel_2d>0</accel_2d>"));
}

TEST_F(Settings, modelCpuIsReadAndWrittenBackOnlyWhenSet)
{
    // The spaces around the number are ignored on reading and not written back.
    WriteFile(m_base.filePath("QORV.cfg"), Doc("<model_cpu> 3 </model_cpu>"));
    S().Load();
    EXPECT_EQ(S().m_modelCpu, 3);
    S().Save();
    EXPECT_TRUE(ReadFile(m_base.filePath("QORV.cfg")).contains("<model_cpu>3</model_cpu>"));

    // A number below -1, a word and an empty element all give -1. The object still holds 3 before
    // the first pass, so the old value must be replaced, not kept.
    for (const QByteArray& unusable : { QByteArray("-2"), QByteArray("x"), QByteArray("") }) {
        WriteFile(m_base.filePath("QORV.cfg"), Doc("<model_cpu>" + unusable + "</model_cpu>"));
        S().Load();
        EXPECT_EQ(S().m_modelCpu, -1) << unusable.constData();
    }
    S().Save();
    EXPECT_FALSE(ReadFile(m_base.filePath("QORV.cfg")).contains("model_cpu"));
}

TEST_F(Settings, modelSpinIsReadAndWrittenBackOnlyWhenSet)
{
    WriteFile(
        m_base.filePath("QORV.cfg"), Doc("<model_cpu>2</model_cpu><model_spin>1</model_spin>"));
    S().Load();
    EXPECT_TRUE(S().m_modelSpin);
    S().Save();
    const QByteArray saved = ReadFile(m_base.filePath("QORV.cfg"));
    // Accepts the output with or without line breaks and indentation, but model_spin must directly
    // follow model_cpu.
    EXPECT_TRUE(saved.contains("<model_cpu>2</model_cpu>\n    <model_spin>1</model_spin>")
        || saved.contains("<model_cpu>2</model_cpu><model_spin>1</model_spin>"))
        << saved.constData();

    // Turns the flag off again by an explicit 0; SetUp does not reset this field.
    WriteFile(m_base.filePath("QORV.cfg"), Doc("<model_spin>0</model_spin>"));
    S().Load();
    EXPECT_FALSE(S().m_modelSpin);
    S().Save();
    EXPECT_FALSE(ReadFile(m_base.filePath("QORV.cfg")).contains("model_spin"));
}

TEST_F(Settings, remoteViewSettingsAreReadAndWrittenBackOnlyWhenSet)
{
    WriteFile(m_base.filePath("QORV.cfg"), Doc("<html_help>1</html_help>"));
    S().Load();
    EXPECT_TRUE(S().m_rtvPassPhrase.isEmpty());
    EXPECT_FALSE(S().m_rtvFullScreen); // both off unless set
    EXPECT_FALSE(S().m_rtvSystemEvents);
    S().Save();
    EXPECT_FALSE(ReadFile(m_base.filePath("QORV.cfg")).contains("rtv_"));

    // The pass phrase keeps its outer spaces, since they may be part of it, while the spaces
    // around the flag are ignored.
    WriteFile(m_base.filePath("QORV.cfg"),
        Doc("<rtv_pass_phrase> two words </rtv_pass_phrase><rtv_full_screen> 1 </rtv_full_screen>"
            "<rtv_system_events>0</rtv_system_events><rtv_input_sink>recording</rtv_input_sink>"));
    S().Load();
    EXPECT_EQ(S().m_rtvPassPhrase, " two words "); // as written
    EXPECT_TRUE(S().m_rtvFullScreen);
    EXPECT_FALSE(S().m_rtvSystemEvents);
    EXPECT_EQ(S().m_rtvInputSink, "recording");
    S().Save();
    const QByteArray saved = ReadFile(m_base.filePath("QORV.cfg"));
    EXPECT_TRUE(saved.contains("<rtv_pass_phrase> two words </rtv_pass_phrase>"));
    EXPECT_TRUE(saved.contains("<rtv_full_screen>1</rtv_full_screen>"));
    // A flag given as 0 equals the default, so it is dropped on saving.
    EXPECT_FALSE(saved.contains("rtv_system_events"));
}

TEST_F(Settings, missingFileReportsTheApplicationFolderPath)
{
    // Neither folder holds the file, so the message names the application folder, the path
    // LoadPath falls back to.
    S().Load();
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_EQ(m_boxes[0],
        "Cannot open file: " + m_app.filePath("QORV.cfg") + " No such file or directory");
}

TEST_F(Settings, malformedFileKeepsWhatWasReadAndReports)
{
    // The text breaks off inside the closing tag of html_help, after accel_2d is complete, so that
    // value stays in effect.
    WriteFile(m_base.filePath("QORV.cfg"),
        "<qorv_settings_data><accel_2d>1</accel_2d><html_help>0</html");
    S().Load();
    EXPECT_TRUE(S().m_accel2d);
    // Must stop the test on a mismatch, because the next check indexes the first box.
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(m_boxes[0].startsWith("QORV.cfg: File Loading Error: "));
}

TEST_F(Settings, secondInitializeKeepsTheFolders)
{
    QORVSettings::Initialize(nullptr, "/other/base", "/other/app");
    EXPECT_EQ(S().m_baseFolder, m_base.path());
    // No QORV.cfg exists in these folders, so a second load would have left a message here.
    EXPECT_TRUE(m_boxes.isEmpty());
}

TEST_F(Settings, blockFoldersPutTheProjectsBlocksFirst)
{
    S().m_dirs = QStringList { "/d1" };
    QTemporaryDir project;
    // Without a blocks subfolder the project folder itself comes first.
    EXPECT_EQ(S().GetBlkDirs(project.path()), (QStringList { project.path(), "/d1" }));
    QDir(project.path()).mkdir("blocks");
    EXPECT_EQ(S().GetBlkDirs(project.path()), (QStringList { project.path(), "/d1" })); // cached
    // Asking for another path replaces the cached answer, so the next call for the project looks
    // at the disk again and finds blocks. An empty path adds no project folder.
    EXPECT_EQ(S().GetBlkDirs(""), QStringList { "/d1" });
    EXPECT_EQ(S().GetBlkDirs(project.path()), (QStringList { project.path() + "/blocks", "/d1" }));
    WriteFile(project.filePath("f.txt"), "x");
    // An existing file is reduced to its folder; a path that does not exist is kept unchanged.
    S().SetPrevFileDlgPath(project.filePath("f.txt"));
    EXPECT_EQ(S().PrevFileDlgPath(), project.path());
    S().SetPrevFileDlgPath("/not/there");
    EXPECT_EQ(S().PrevFileDlgPath(), "/not/there");
}

TEST_F(Settings, reloadAfterTheMainWindowHasGoneReachesNoWindow)
{
    auto window = std::make_unique<QObject>();
    S().m_mainWindow = window.get();
    window.reset();
    // The stored pointer must turn null by itself when the window is destroyed, otherwise the
    // reload below would reach a dead object.
    EXPECT_EQ(S().m_mainWindow, nullptr);
    QORVSettings::Initialize(nullptr, m_base.path(), m_app.path());
    S().Load(true);
    auto next = std::make_unique<QObject>();
    // A later Initialize still takes over the new window, although it keeps the folders.
    QORVSettings::Initialize(next.get(), m_base.path(), m_app.path());
    EXPECT_EQ(S().m_mainWindow, next.get());
    // The settings object outlives this local window, so later tests start without one.
    S().m_mainWindow = nullptr;
}

} // namespace
