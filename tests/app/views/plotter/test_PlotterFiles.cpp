// What the plotter's two file actions say when they cannot write, where the CSV export's file
// dialog opens, and that every box of the plotter also reaches the standard error stream.

#include "CoreTestSupport.h"
#include "PlotterFixture.h"
#include "app/views/plotter/CSVFileIO.h"
#include "app/views/plotter/ExpPlotCsvDlg.h"
#include "app/views/plotter/PlotterWindow.h"
#include "platform/Console.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// Runs `answer` on each modal dialog that opens while it lives (a dialog is handled once), so
// the actions' dialogs and boxes do not wait for a user.
class ModalAnswerer
{
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer)
        : m_answer(std::move(answer))
    {
        // The connection goes with m_timer, which as the last member is destroyed first, so the
        // lambda cannot run on a half-destroyed object.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A dialog that is modal but not yet visible is left for a later tick.
            if (!modal || !modal->isVisible() || modal == m_last)
                return;
            // Set before the answer runs: an answer can start an event loop of its own, in which
            // the timer fires again and would answer the same dialog twice.
            m_last = modal;
            m_answer(modal);
        });
        m_timer.start(5);
    }

private:
    std::function<void(QWidget*)> m_answer;
    // Only compared, never dereferenced, since the dialog may be gone by then.
    QWidget* m_last = nullptr;
    QTimer m_timer;
};

// Records the lines that would go to the standard error stream.
class ConsoleLines
{
public:
    ConsoleLines()
    {
        QorvPlatform::SetConsoleSinkForTests([this](const QString& line) { m_lines << line; });
    }
    // The sink holds this object's address, so it must be removed before m_lines goes away.
    ~ConsoleLines() { QorvPlatform::SetConsoleSinkForTests({}); }
    QStringList m_lines;
};

class PlotterFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        SetCriticalBoxHandler({}); // real boxes, answered below
        m_channel = MakeChannel(64, 1000000, "u", "V");
        FeedValues(*m_channel, 1000000, { 1, 2, 3, 4 });
        // The folder is passed unresolved; the title "snap" is what the file names snap_0.png and
        // snap.csv start with.
        m_window = std::make_unique<PlotterWindow>("assets:", "snap", 1000, nullptr);
        m_window->AddPlot(m_channel.get());
        m_window->ResetPlots();
        m_window->resize(400, 300);
    }

    // Answers the message boxes (recording their texts) and hands every other dialog to `other`.
    std::unique_ptr<ModalAnswerer> Answer(std::function<void(QWidget*)> other = {})
    {
        // The result must be kept in a variable, as a discarded answerer stops its timer at once.
        // With `other` empty, a dialog that is no message box stays open, and an action waiting
        // for it would block the test.
        return std::make_unique<ModalAnswerer>([this, other](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                m_boxes << box->text();
                box->accept();
            } else if (other) {
                other(modal);
            }
        });
    }

    // SetUp let real boxes through; one of those in a later test without an answerer would wait
    // for a user.
    void TearDown() override { CoreTest::UseLoggingBoxes(); }

    // Declared before the window, which gets its raw pointer, so that it is destroyed after it.
    std::unique_ptr<PlotData> m_channel;
    std::unique_ptr<PlotterWindow> m_window;
    QStringList m_boxes;
};

// Folders where no file can be made: /proc for every user, a read-only folder for all but root.
struct UnwritableCase
{
    const char* name;
    bool readOnlyFolder;
};

// PlotterFiles already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would add a second Test base.
class PlotterUnwritable : public PlotterFiles, public testing::WithParamInterface<UnwritableCase>
{
protected:
    QString Folder()
    {
        if (!GetParam().readOnlyFolder)
            return "/proc";
        EXPECT_TRUE(m_dir.isValid());
        // Execute permission stays so that the folder can still be entered; the missing write
        // permission is what stops the file.
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return m_dir.path();
    }
    void TearDown() override
    {
        // The override hides the base version, so it is called by hand. Write permission is
        // restored afterwards because m_dir removes its folder when the fixture is destroyed,
        // which is after TearDown.
        PlotterFiles::TearDown();
        QFile::setPermissions(
            m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Permission bits do not stop root, so the read-only case would succeed there; the /proc case
    // refuses root as well and still runs.
    bool RootWritesAnyway() const { return GetParam().readOnlyFolder && geteuid() == 0; }

    QTemporaryDir m_dir;
};

TEST_P(PlotterUnwritable, snapshotThatCannotBeWrittenSaysWhereAndWhy)
{
    if (RootWritesAnyway())
        GTEST_SKIP() << "root writes into a read-only folder";
    const QString folder = Folder();
    ConsoleLines console;
    auto answer = Answer([folder](QWidget* modal) {
        // The folder dialog of "Save To Image File": the unwritable folder is chosen.
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialog->setDirectory(folder);
            // accept() is protected in QFileDialog, so it is called by name through the
            // meta-object. The directory must be set first, since accepting ends the dialog.
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    m_window->SaveImgFileAct();
    // canonicalPath resolves symbolic links, which the path of a temporary folder may contain, to
    // match the path in the message.
    const QString file = QDir(folder).canonicalPath() + "/snap_0.png";
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(m_boxes[0].startsWith("Cannot write file: " + file + " "))
        << qPrintable(m_boxes[0]);
    EXPECT_GT(m_boxes[0].size(), QString("Cannot write file: " + file + " ").size())
        << "the system's reason follows the path";
    EXPECT_EQ(console.m_lines, QStringList { "QORV: " + m_boxes[0] });
    EXPECT_FALSE(QFile::exists(file));
}

TEST_P(PlotterUnwritable, csvFileThatCannotBeWrittenSaysWhereAndWhy)
{
    if (RootWritesAnyway())
        GTEST_SKIP() << "root writes into a read-only folder";
    const QString file = Folder() + "/out.csv";
    ConsoleLines console;
    auto answer = Answer();
    // The range is valid (rows at 0, 1 and 2 ms), so the single box comes from writing the file,
    // not from refusing the rows.
    EXPECT_FALSE(m_window->ExportCsv(file, 0, 2e6, 1e6));
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(m_boxes[0].startsWith(
        "Failed to write to specified csv file. Cannot write file: " + file + " "))
        << qPrintable(m_boxes[0]);
    EXPECT_EQ(console.m_lines, QStringList { "QORV: " + m_boxes[0] });
    EXPECT_FALSE(QFile::exists(file));
}

INSTANTIATE_TEST_SUITE_P(Folders, PlotterUnwritable,
    testing::Values(
        UnwritableCase { "procFolder", false }, UnwritableCase { "readOnlyFolder", true }),
    [](const testing::TestParamInfo<UnwritableCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(PlotterFiles, snapshotIntoAWritableFolderSaysNothing)
{
    QTemporaryDir dir;
    ConsoleLines console;
    auto answer = Answer([&dir](QWidget* modal) {
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialog->setDirectory(dir.path());
            QMetaObject::invokeMethod(dialog, "accept");
        }
    });
    m_window->SaveImgFileAct();
    EXPECT_TRUE(m_boxes.isEmpty());
    EXPECT_TRUE(console.m_lines.isEmpty());
    EXPECT_TRUE(QFile::exists(dir.path() + "/snap_0.png"));
}

// The file dialog of "Export To CSV File" opens in the project folder ("assets:" resolved), with
// the window's title and ".csv" as the name, not a file called "assets:" in the working folder.
TEST_F(PlotterFiles, csvDialogProposesTheProjectFolderAndACsvName)
{
    QTemporaryDir assets;
    // SetUp has already built the window, so the proposal below shows that "assets:" is resolved
    // on request, not in the constructor.
    qputenv("QORV_ASSETS", assets.path().toUtf8());
    EXPECT_EQ(m_window->CsvFileProposal(), assets.path() + "/snap.csv");
    QString directory, proposed;
    auto answer = Answer([&](QWidget* modal) {
        if (auto* export_ = qobject_cast<ExpPlotCsvDlg*>(modal)) {
            // The four samples give a proposal that is accepted unchanged, which lets the action
            // go on to the file dialog, handled on a later tick.
            export_->form->pb_ok->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            directory = dialog->directory().absolutePath();
            const QStringList files = dialog->selectedFiles();
            proposed = files.isEmpty() ? QString() : files.first();
            // Rejecting, once both values are recorded, ends the action without choosing a file.
            dialog->reject();
        }
    });
    m_window->SaveCSVFileAct();
    // Environment variables belong to the whole process, so a leftover would reach later tests.
    qunsetenv("QORV_ASSETS");
    EXPECT_EQ(directory, QDir(assets.path()).absolutePath());
    EXPECT_EQ(proposed, assets.path() + "/snap.csv");
    EXPECT_TRUE(m_boxes.isEmpty());
}

// Each box the plotter shows also goes to the standard error stream.
struct BoxCase
{
    const char* name;
    std::function<void(PlotterWindow&, PlotData&)> act;
    // Compared as a prefix, since a write failure adds the path and the system's reason.
    const char* text;
};

class PlotterBoxesOnConsole : public PlotterFiles, public testing::WithParamInterface<BoxCase>
{
};

TEST_P(PlotterBoxesOnConsole, everyBoxIsAlsoALineOnStandardError)
{
    ConsoleLines console;
    auto answer = Answer();
    GetParam().act(*m_window, *m_channel);
    ASSERT_EQ(m_boxes.size(), 1);
    EXPECT_TRUE(m_boxes[0].startsWith(GetParam().text)) << qPrintable(m_boxes[0]);
    EXPECT_EQ(console.m_lines, QStringList { "QORV: " + m_boxes[0] });
}

INSTANTIATE_TEST_SUITE_P(Boxes, PlotterBoxesOnConsole,
    testing::Values(BoxCase { "exportDialogRefusal",
                        [](PlotterWindow&, PlotData& channel) {
                            ExpPlotCsvDlg dialog({ &channel }, nullptr);
                            // 1 microsecond is 1000 ns, below the fixture's plot step of 1000000
                            // ns. The dialog itself is not shown, so the box is the only modal
                            // widget to answer.
                            dialog.form->eb_interval->setText("1");
                            dialog.form->pb_ok->click();
                        },
                        "Sample interval shall not be less than simulation plot step" },
        BoxCase { "exportRowsRefusal",
            [](PlotterWindow& window, PlotData&) { window.ExportCsv("/tmp/never.csv", 0, 1, 0); },
            "The sample interval must be above 0." },
        BoxCase { "csvWriteFailure",
            [](PlotterWindow&, PlotData&) {
                // The caller still holds the rows after a failed export, so they are cleared here.
                QList<QStringList*> rows { new QStringList { "x" } };
                CSVFileIO(nullptr).ExportDataFields("/nonexistent-folder/x.csv", rows);
                CSVFileIO::Clear(rows);
            },
            "Failed to write to specified csv file." },
        BoxCase { "csvReadFailure",
            [](PlotterWindow&, PlotData&) {
                QList<QStringList*> rows;
                CSVFileIO(nullptr).ImportDataFields("/nonexistent-folder/x.csv", rows);
            },
            "Failed to read from specified csv file." }),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

} // namespace
