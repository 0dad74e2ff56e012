// SimChildProcess on real programs. The test thread is the object's one caller, as the model
// thread is in a run; it runs no event loop, since the process's worker has one of its own.
#include "ProcessTestSupport.h"
#include "app/devices/process/ChildProcessRunner.h"
#include "app/devices/process/SimChildProcess.h"

#include <QByteArray>
#include <memory>

using namespace ProcessTest;

namespace {

class ChildProcess : public Folders
{
protected:
    // /bin/sh -c with a script; the separator "#" leaves the script's ";" and "|" alone.
    static std::unique_ptr<SimChildProcess> Shell(
        const QByteArray& script, const char* workDir = nullptr)
    {
        const QByteArray arguments = "-c#" + script;
        return std::make_unique<SimChildProcess>(
            "/bin/sh", workDir, '#', arguments.constData(), nullptr, false);
    }

    // Standard output read in the char form until it holds `expected` or the wait ends.
    static QByteArray ReadUntil(
        SimChildProcess& child, const QByteArray& expected, bool errors = false)
    {
        QByteArray all;
        WaitUntil([&] {
            char buffer[256];
            const int n = errors ? child.ReadStdErrors(buffer, sizeof buffer)
                                 : child.ReadStdOutputs(buffer, sizeof buffer);
            all.append(buffer, n);
            return all.contains(expected);
        });
        return all;
    }
};

TEST_F(ChildProcess, startStateAndBothOutputsInBothForms)
{
    auto child = Shell("echo out-line; echo err-line >&2; sleep 0.3");
    ASSERT_TRUE(child->IsUsable());
    EXPECT_EQ(child->Restart(3000, false, true), 1);
    EXPECT_EQ(Messages(), QStringList { "1 Starting process - /bin/sh" });
    const int first = child->State(false);
    EXPECT_TRUE(first == 0 || first == 1) << first;
    EXPECT_TRUE(WaitUntil([&] { return child->State(false) == 1; }));
    EXPECT_EQ(ReadUntil(*child, "out-line\n"), "out-line\n");
    QByteArray errors = "untouched";
    EXPECT_TRUE(WaitUntil([&] { return child->ReadStdErrors(errors) > 0; }));
    EXPECT_EQ(errors, "err-line\n");
    EXPECT_TRUE(WaitUntil([&] { return child->State(false) == 2; }));
    QByteArray out = "untouched";
    EXPECT_EQ(child->ReadStdOutputs(out), 0);
    EXPECT_EQ(out, "") << "replaced by what is available now: nothing";
}

TEST_F(ChildProcess, theLastOutputOfAFinishedProgramCanStillBeRead)
{
    auto child = Shell("echo goodbye");
    child->Restart(3000, false, false);
    ASSERT_TRUE(WaitUntil([&] { return child->State(false) == 2; }));
    QThread::msleep(50);
    char buffer[32];
    ASSERT_EQ(child->ReadStdOutputs(buffer, sizeof buffer), 8);
    EXPECT_EQ(QByteArray(buffer, 8), "goodbye\n");
    EXPECT_EQ(child->State(false), 2) << "a finished program stays finished";
}

TEST_F(ChildProcess, bytesBeyondTheCallersLengthAreDropped)
{
    auto child = Shell("printf '%0100d' 7; sleep 2");
    child->Restart(3000, false, false);
    ASSERT_TRUE(WaitUntil([&] { return child->State(false) == 1; }));
    QThread::msleep(300); // the 100 bytes have arrived on the worker
    char buffer[100] = {};
    EXPECT_EQ(child->ReadStdOutputs(buffer, 40), 40);
    EXPECT_EQ(QByteArray(buffer, 40), QByteArray(40, '0'));
    EXPECT_EQ(child->ReadStdOutputs(buffer, 100), 0) << "the other 60 bytes are lost";
}

TEST_F(ChildProcess, aNullProgramIsUnusable)
{
    SimChildProcess child(nullptr, nullptr, ';', "a", nullptr, true);
    EXPECT_FALSE(child.IsUsable());
    EXPECT_EQ(child.Restart(100, false, true), 0);
    EXPECT_EQ(child.State(true), -2);
    char buffer[4];
    QByteArray out = "kept";
    EXPECT_EQ(child.ReadStdOutputs(buffer, 4), 0);
    EXPECT_EQ(child.ReadStdErrors(out), 0);
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ChildProcess, aProgramFoundNowhereIsReportedAndStaysUnusable)
{
    SimChildProcess child("helper", nullptr, ';', nullptr, nullptr, false);
    EXPECT_EQ(Messages(), QStringList { "3 Cannot find process file - helper" });
    EXPECT_EQ(child.Restart(100, false, true), 0);
    EXPECT_EQ(child.State(true), -2);
    EXPECT_EQ(child.State(false), -2);
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ChildProcess, aProgramTakenAsGivenThatCannotStartIsAnError)
{
    SimChildProcess child("qorv-no-such-program", nullptr, ';', nullptr, nullptr, true);
    EXPECT_TRUE(Messages().isEmpty()) << "the system resolves it when starting";
    EXPECT_EQ(child.Program(), "qorv-no-such-program");
    EXPECT_EQ(child.Restart(3000, false, false), 1);
    ASSERT_TRUE(WaitUntil([&] { return child.State(true) == -2; }));
    EXPECT_EQ(Messages(), QStringList { "3 Error while starting process - qorv-no-such-program" });
    EXPECT_FALSE(child.IsUsable());
}

TEST_F(ChildProcess, aFileThatIsNoProgramFailsToStart)
{
    WriteScript(Path("base/plain"), "exit 0", false);
    SimChildProcess child("plain", nullptr, ';', nullptr, nullptr, false);
    ASSERT_EQ(child.Program(), Path("base/plain"));
    child.Restart(3000, false, true);
    Messages();
    ASSERT_TRUE(WaitUntil([&] { return child.State(true) == -2; }));
    EXPECT_EQ(Messages(), QStringList { "3 Error while starting process - " + Path("base/plain") });
}

// Where a program is looked up, first match first: as given, the settings' base folder, the
// project folder.
struct LookupCase
{
    const char* name;
    const char* placeIn; // folder below the test root
    const char* alsoIn; // a second copy, or empty
    const char* given;
    bool lookInWorkingFolder;
    const char* expected; // below the test root; empty: not found
};

class ProgramLookup : public Folders, public testing::WithParamInterface<LookupCase>
{
};

TEST_P(ProgramLookup, findsTheFirstCandidateThatIsAFile)
{
    const LookupCase& c = GetParam();
    const QString oldFolder = QDir::currentPath();
    QDir::setCurrent(Path("work"));
    WriteScript(Path(c.placeIn) + "/tool", "exit 0");
    if (*c.alsoIn)
        WriteScript(Path(c.alsoIn) + "/tool", "exit 0");
    const QByteArray given = QString(c.given).replace("ROOT", m_root.path()).toLatin1();
    SimChildProcess::Options options;
    options.lookInWorkingFolder = c.lookInWorkingFolder;
    SimChildProcess child(given.constData(), nullptr, ';', nullptr, nullptr, false, options);
    QDir::setCurrent(oldFolder);
    if (QString(c.expected).isEmpty()) {
        EXPECT_FALSE(child.IsUsable());
        EXPECT_EQ(Messages(), QStringList { "3 Cannot find process file - " + QString(given) });
        return;
    }
    EXPECT_EQ(child.Program(), Path(c.expected));
    EXPECT_TRUE(child.IsUsable());
}

INSTANTIATE_TEST_SUITE_P(Places, ProgramLookup,
    testing::Values(LookupCase { "inTheBaseFolder", "base", "", "tool", true, "base/tool" },
        LookupCase { "inTheProjectFolder", "project", "", "tool", true, "project/tool" },
        LookupCase {
            "baseFolderBeforeProjectFolder", "project", "base", "tool", true, "base/tool" },
        LookupCase { "absolutePathAsGiven", "work", "base", "ROOT/work/tool", false, "work/tool" },
        LookupCase { "relativeInTheWorkingFolder", "work", "project", "tool", true, "work/tool" },
        LookupCase { "neverInTheWorkingFolderForAHelper", "work", "", "tool", false, "" },
        LookupCase {
            "aHelperFromTheProjectFolder", "work", "project", "tool", false, "project/tool" }),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST_F(ChildProcess, aProjectFolderGivenAsAssetsIsResolved)
{
    CoreTest::FakeMainWindow& window = CoreTest::MainWindow();
    const QByteArray oldAssets = qgetenv("QORV_ASSETS");
    qputenv("QORV_ASSETS", Path("project").toLatin1());
    window.m_project = "assets:";
    window.m_bin = "assets:/bin";
    WriteScript(Path("project/tool"), "pwd");
    SimChildProcess child("tool", nullptr, ';', nullptr, nullptr, false);
    EXPECT_EQ(child.Program(), Path("project/tool"));
    EXPECT_EQ(child.WorkingDirectory(), Path("project/bin"));
    child.Restart(3000, false, false);
    EXPECT_EQ(ReadUntil(child, "\n").trimmed(), QDir(Path("project/bin")).canonicalPath());
    qputenv("QORV_ASSETS", oldAssets);
}

TEST_F(ChildProcess, theArgumentTextIsSplitAtTheSeparatorWithoutEmptyParts)
{
    SimChildProcess child(
        "/bin/sh", nullptr, ';', "-c;printf '[%s]' \"$@\";sh;a;;b", nullptr, false);
    EXPECT_EQ(child.Arguments(), (QStringList { "-c", "printf '[%s]' \"$@\"", "sh", "a", "b" }));
    child.Restart(3000, false, false);
    EXPECT_EQ(ReadUntil(child, "[b]"), "[a][b]");
}

TEST_F(ChildProcess, extraPathsGoInFrontOfTheSearchPaths)
{
    const QByteArray path = qgetenv("PATH");
    SimChildProcess child("/bin/sh", nullptr, ';', "-c;echo \"$PATH\"", "/x;/y", false);
    child.Restart(3000, false, false);
    EXPECT_EQ(ReadUntil(child, "\n"), "/x:/y:" + path + "\n");
}

// An unset PATH or LD_LIBRARY_PATH adds no empty entry: the program would search the current
// folder for it.
TEST_F(ChildProcess, unsetSearchPathsAddNoEmptyEntry)
{
    const QByteArray path = qgetenv("PATH");
    const QByteArray libraries = qgetenv("LD_LIBRARY_PATH");
    const bool hadLibraries = qEnvironmentVariableIsSet("LD_LIBRARY_PATH");
    qunsetenv("PATH");
    qunsetenv("LD_LIBRARY_PATH");
    SimChildProcess child(
        "/bin/sh", nullptr, ';', "-c;echo \"$PATH|$LD_LIBRARY_PATH\"", "/x;;/y;", false);
    qputenv("PATH", path);
    if (hadLibraries)
        qputenv("LD_LIBRARY_PATH", libraries);
    EXPECT_EQ(child.Environment().value("PATH"), "/x:/y");
    child.Restart(3000, false, false);
    EXPECT_EQ(ReadUntil(child, "\n"), "/x:/y|/x:/y\n");
}

TEST_F(ChildProcess, theWorkingFolderIsTheGivenOneOrTheProjectsBinaryFolder)
{
    auto inBin = Shell("pwd");
    auto inWork = Shell("pwd", Path("work").toLatin1().constData());
    inBin->Restart(3000, false, false);
    inWork->Restart(3000, false, false);
    EXPECT_EQ(ReadUntil(*inBin, "\n").trimmed(), QDir(Path("project/bin")).canonicalPath());
    EXPECT_EQ(ReadUntil(*inWork, "\n").trimmed(), QDir(Path("work")).canonicalPath());
}

// A start that does not happen within the start time-out: 0 until then, after it the program is
// killed and the object is unusable. The start is held back on the worker, as on a device too
// busy to start it; the caller never waits for it.
TEST_F(ChildProcess, aProgramThatNeverStartsTimesOut)
{
    SimChildProcess::SetStartDelayForTests(1500);
    auto child = Shell("touch started");
    EXPECT_EQ(child->Restart(500, false, true), 1);
    Messages();
    EXPECT_EQ(child->State(true), 0);
    QThread::msleep(100);
    EXPECT_EQ(child->State(true), 0);
    QThread::msleep(500);
    EXPECT_EQ(child->State(true), -2);
    EXPECT_EQ(Messages(), QStringList { "2 Timed out while starting process - /bin/sh" });
    EXPECT_EQ(child->State(true), -2);
    EXPECT_EQ(child->Restart(500, false, true), 0);
    SimChildProcess::SetStartDelayForTests(0);
    QThread::msleep(1500);
    EXPECT_FALSE(QFile::exists(Path("project/bin/started"))) << "the late start was cancelled";
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ChildProcess, aDetachedProgramRunsAndIsUnknown)
{
    auto child = Shell("echo hidden; touch detached-ran");
    EXPECT_EQ(child->Restart(1000, true, true), 1);
    EXPECT_EQ(Messages(), QStringList { "1 Starting process detached - /bin/sh" });
    EXPECT_EQ(child->State(false), -1);
    EXPECT_TRUE(WaitUntil([&] { return QFile::exists(Path("project/bin/detached-ran")); }));
    char buffer[16];
    QByteArray out = "kept";
    EXPECT_EQ(child->ReadStdOutputs(buffer, 16), 0);
    EXPECT_EQ(child->ReadStdOutputs(out), 0);
    EXPECT_EQ(out, "kept");
}

// The worker reads every byte as it comes, so a program that writes much more than anybody reads
// runs to its end; what stays unread is capped at the newest bytes, and that is said once.
TEST_F(ChildProcess, aChattyChildThatIsNeverReadIsCapped)
{
    auto child = Shell("head -c 6000000 /dev/zero | tr '\\0' x; echo END");
    child->Restart(3000, false, false);
    ASSERT_TRUE(WaitUntil([&] { return child->State(false) == 2; }));
    QThread::msleep(100);
    const QString text = "2 Child process /bin/sh: more than 1048576 bytes of its output were left "
                         "unread; the oldest were dropped";
    EXPECT_EQ(Messages(), QStringList { text });
    QByteArray out;
    EXPECT_EQ(child->ReadStdOutputs(out), ChildProcessShared::kOutputCapacity);
    EXPECT_TRUE(out.endsWith("xxxxEND\n"));
    EXPECT_EQ(out.count('x'), ChildProcessShared::kOutputCapacity - 4);
}

TEST_F(ChildProcess, restartEndsTheProgramThatRunsAndStartsAnew)
{
    auto child = Shell("echo $$; exec sleep 30");
    child->Restart(3000, false, false);
    const qint64 first = ReadUntil(*child, "\n").trimmed().toLongLong();
    ASSERT_GT(first, 0);
    child->Restart(3000, false, false);
    const qint64 second = ReadUntil(*child, "\n").trimmed().toLongLong();
    EXPECT_NE(second, first);
    EXPECT_FALSE(ProcessAlive(first));
    EXPECT_EQ(child->State(false), 1);
}

TEST_F(ChildProcess, deletingEndsTheProgram)
{
    auto child = Shell("echo $$; exec sleep 30");
    child->Restart(3000, false, false);
    const qint64 pid = ReadUntil(*child, "\n").trimmed().toLongLong();
    ASSERT_TRUE(ProcessAlive(pid));
    child.reset();
    EXPECT_FALSE(ProcessAlive(pid));
}

TEST_F(ChildProcess, endProgramKillsWithoutWaiting)
{
    auto child = Shell("echo $$; exec sleep 30");
    child->Restart(3000, false, false);
    const qint64 pid = ReadUntil(*child, "\n").trimmed().toLongLong();
    child->EndProgram();
    EXPECT_TRUE(WaitUntil([&] { return !ProcessAlive(pid); }));
    EXPECT_TRUE(WaitUntil([&] { return child->State(false) == 2; }));
}

} // namespace
