/*
 * Drives the message window through DataSingleton, the way the rest of the program reaches it.
 * AddToMsgWnd queues a message, and Timer100 moves what is queued into the text view and, when one
 * is open, the log file; most tests call Timer100 by hand so they need not wait for the event
 * loop. The singleton, its last-message memory and the platform hooks are shared by the whole
 * process, so tests use their own texts and undo what they install. Further tests cover the
 * singleton's own services, messages posted before a window or the singleton exists, and the copy
 * sent to the console.
 */
#include "CoreTestSupport.h"
#include "app/core/LogWnd.h"
#include "app/core/PlainTextEdit.h"
#include "common/RealTimer.h"
#include "platform/Console.h"
#include "platform/Permissions.h"
#include "platform/Toast.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTimer>
#include <atomic>
#include <sys/time.h>
#include <thread>

using namespace CoreTest;

namespace {

// A message window bound to DataSingleton for one test; the project folder is a fresh one.
class MessageWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Assigns a fresh fake into the existing object instead of making a new one: its counters
        // start again, while the address that DataSingleton holds stays valid.
        MainWindow() = FakeMainWindow();
        m_window = std::make_unique<LogWnd>(m_dir.path());
        DataSingleton::Inst()->SetLogWnd(m_window.get());
    }
    void TearDown() override
    {
        // The singleton must let go of its pointer before the window is destroyed, or a later
        // message could reach a dead window.
        DataSingleton::Inst()->ForgetLogWnd(m_window.get());
        m_window.reset();
    }
    // Unique texts per test: the last-message memory lives as long as the process.
    QString Text(const QString& t) const
    {
        // For a table test the name includes the row, as in
        // "dropsOnlyARepeatOfTheVeryLastMessage/interleaved", so the rows do not share texts
        // either.
        return QString::fromStdString(
                   ::testing::UnitTest::GetInstance()->current_test_info()->name())
            + ":" + t;
    }
    void Send(int level, const QString& text, bool suppress = false)
    {
        // The third argument is the time number printed after the stamp; the last one asks for a
        // repeat of the previous message to be dropped.
        DataSingleton::Inst()->AddToMsgWnd(level, Text(text), 0, suppress ? 1 : 0);
    }
    QStringList Lines() const
    {
        QStringList lines;
        // Empty blocks are skipped because a QTextDocument without any text still holds one block.
        for (QTextBlock b = m_window->TextView()->document()->begin(); b.isValid(); b = b.next())
            if (!b.text().isEmpty())
                lines << b.text();
        return lines;
    }
    // The texts of the shown lines (after the "> stamp: time: " prefix), this test's own only.
    QStringList Texts() const
    {
        QStringList texts;
        // Gives this test's name and the colon, for example
        // "timerShowsQueuedMessagesWithinItsPeriod:". Lines without it are left out, and of the
        // others only what follows is kept, here "tick".
        const QString mine = Text("");
        for (const QString& line : Lines()) {
            const int at = line.indexOf(mine);
            if (at >= 0)
                texts << line.mid(at + mine.size());
        }
        return texts;
    }
    QColor LineColour(int index) const
    {
        // The index counts text blocks, including empty ones that Lines() skips, so the two agree
        // only while no empty block comes first. The colour is read from the first fragment, so
        // the block must exist and hold text.
        QTextBlock b = m_window->TextView()->document()->findBlockByNumber(index);
        return b.begin().fragment().charFormat().foreground().color();
    }
    // Logging needs this folder. SetUp does not make it, so a test that skips this call can check
    // the failure to open a log.
    void MakeLogs() { QDir(m_dir.path()).mkdir("Logs"); }

    QTemporaryDir m_dir;
    std::unique_ptr<LogWnd> m_window;
};

// One table row: the messages to send with their suppress flags, and the texts the window must
// then show.
struct Repeat
{
    const char* name;
    std::vector<std::pair<const char*, bool>> sent;
    QStringList shown;
};

// googletest finds this overload by argument lookup and prints the row's name in place of its raw
// bytes.
void PrintTo(const Repeat& param, std::ostream* os)
{
    *os << param.name;
}

class RepeatSuppression : public MessageWindow, public ::testing::WithParamInterface<Repeat>
{
};

TEST_P(RepeatSuppression, dropsOnlyARepeatOfTheVeryLastMessage)
{
    for (const auto& [text, suppress] : GetParam().sent)
        Send(0, text, suppress);
    m_window->Timer100();
    EXPECT_EQ(Texts(), GetParam().shown);
}

// In the last row the second "B" is dropped and "B" stays the last message, so the closing "A"
// differs from it and is shown although "A" came earlier. In plainThenSuppressed the first "A" was
// sent without the flag and is remembered all the same.
INSTANTIATE_TEST_SUITE_P(Table, RepeatSuppression,
    ::testing::Values(Repeat { "sameTwiceSuppressed", { { "A", true }, { "A", true } }, { "A" } },
        Repeat { "sameTwiceNotSuppressed", { { "A", false }, { "A", false } }, { "A", "A" } },
        Repeat {
            "interleaved", { { "A", true }, { "B", true }, { "A", true } }, { "A", "B", "A" } },
        Repeat { "plainThenSuppressed", { { "A", false }, { "A", true } }, { "A" } },
        Repeat { "suppressedStillUpdatesLast",
            { { "A", false }, { "B", false }, { "B", true }, { "A", true } }, { "A", "B", "A" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageWindow, lineHoldsStampTimeAndTextInTheLevelColour)
{
    DataSingleton::Inst()->AddToMsgWnd(2, Text("warn"), 1234, 0);
    Send(3, "err");
    Send(1, "info");
    Send(5, "five");
    Send(0, "plain");
    m_window->Timer100();
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(
        QRegExp(R"(> \d\d\.\d\d\.\d{4}-\d\d:\d\d:\d\d\.\d{3}: 1234: .*warn)").exactMatch(lines[0]))
        << lines[0].toStdString();
    // The colours belong to levels 2, 3, 1, 5 and 0 in the order sent. Level 5 has no colour of
    // its own and is black like level 0.
    EXPECT_EQ(LineColour(0), QColor(255, 100, 0));
    EXPECT_EQ(LineColour(1), QColor(Qt::red));
    EXPECT_EQ(LineColour(2), QColor(Qt::blue));
    EXPECT_EQ(LineColour(3), QColor(Qt::black));
    EXPECT_EQ(LineColour(4), QColor(Qt::black));
    // The main window is told the largest level number, 5, even though that line is plain black.
    // Five messages shown by one Timer100 start the blinking once.
    EXPECT_EQ(MainWindow().m_highest, 5);
    EXPECT_EQ(MainWindow().m_blinkStarts, 1);
    EXPECT_EQ(MainWindow().m_blinkPeriod, 100);
}

TEST_F(MessageWindow, hiddenInformationIsNeitherShownNorLogged)
{
    MakeLogs();
    m_window->CreateNewLogFileObject(false);
    m_window->ShowInfoMsgs(false);
    Send(1, "info");
    Send(0, "plain");
    m_window->Timer100();
    EXPECT_EQ(Texts(), QStringList { "plain" });
    // The file is read while the window is still logging to it, so the line must have left the
    // program's buffers by the time Timer100 returns.
    const QString log = QString::fromUtf8(ReadFile(m_window->LogFilePath()));
    // Each logged message carries the test's name. The search is case-sensitive and the name has
    // "Information" with a capital I, so it does not match; a new name containing "info" would
    // break this check.
    EXPECT_FALSE(log.contains("info"));
    EXPECT_TRUE(log.endsWith("plain\n"));
}

TEST_F(MessageWindow, viewKeepsTheLastThousandLines)
{
    // Sends 0 to 1000, one line more than the view holds, so "0" falls out and "1" becomes the
    // first.
    for (int i = 0; i < 1001; ++i)
        Send(0, QString::number(i));
    m_window->Timer100();
    const QStringList texts = Texts();
    ASSERT_EQ(texts.size(), 1000);
    EXPECT_EQ(texts.first(), "1");
    EXPECT_EQ(texts.last(), "1000");
}

// Three producers while the GUI thread drains: every message arrives once, each producer's in
// its own order.
TEST_F(MessageWindow, producersOnThreeThreadsKeepTheirOrder)
{
    // Three times 300 is 900 lines, which stays below the view's limit of 1000. A larger count
    // would lose the oldest lines and fail the checks for a reason unrelated to threads.
    constexpr int kPerThread = 300;
    std::atomic<int> done { 0 };
    std::vector<std::thread> producers;
    const QString prefix = Text("");
    for (int t = 0; t < 3; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run. The
        // shared prefix is finished before the first thread starts and is only read afterwards.
        producers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                DataSingleton::Inst()->AddToMsgWnd(
                    t + 1, prefix + QString("%1-%2").arg(t).arg(i), 0, 0);
            ++done;
        });
    }
    while (done.load() < 3)
        m_window->Timer100();
    for (auto& p : producers)
        p.join();
    // A producer may queue its last messages after the final drain in the loop and before that
    // loop sees done reach 3; this call shows them.
    m_window->Timer100();
    const QStringList texts = Texts();
    ASSERT_EQ(texts.size(), 3 * kPerThread);
    // Holds the next number expected from each producer. The text "2-17" is right only if next[2]
    // is 17 at that point, so gaps, duplicates and swapped messages are all caught, while the
    // producers may interleave freely.
    int next[3] = { 0, 0, 0 };
    for (const QString& text : texts) {
        const QStringList parts = text.split('-');
        const int t = parts[0].toInt();
        ASSERT_EQ(parts[1].toInt(), next[t]++) << text.toStdString();
    }
}

TEST_F(MessageWindow, timerShowsQueuedMessagesWithinItsPeriod)
{
    Send(0, "tick");
    QElapsedTimer waited;
    waited.start();
    // Timer100 is not called here: the window's own timer has to fire through the event loop. The
    // ten seconds only bound a failing run, since the loop stops as soon as the text appears.
    while (Texts().isEmpty() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Texts(), QStringList { "tick" });
}

TEST(MessageWindowEarly, messagesBeforeTheWindowAreShownOnceItExists)
{
    // Makes sure the singleton exists, because Inst() is used on the next lines before any window
    // has been set.
    MainWindow();
    DataSingleton::Inst()->AddToMsgWnd(2, "early one", 0, 0);
    DataSingleton::Inst()->AddToMsgWnd(0, "early two", 0, 0);
    QTemporaryDir dir;
    LogWnd window(dir.path());
    DataSingleton::Inst()->SetLogWnd(&window);
    DataSingleton::Inst()->AddToMsgWnd(0, "after", 0, 0);
    window.Timer100();
    // The window is a local object, so it is withdrawn before it goes out of scope; its text can
    // still be read below.
    DataSingleton::Inst()->ForgetLogWnd(&window);
    const QString text = window.TextView()->toPlainText();
    EXPECT_LT(text.indexOf("early one"), text.indexOf("early two"));
    EXPECT_LT(text.indexOf("early two"), text.indexOf("after"));
    // indexOf gives -1 for a missing text, and -1 would pass the first comparison above. This
    // check rules that out.
    EXPECT_GE(text.indexOf("early one"), 0);
}

// Moves a file's access and modification times the given number of seconds into the past, so that
// the order by age does not depend on how fast the files were written.
void SetModified(const QString& path, int64_t secondsAgo)
{
    const struct timeval now = { time(nullptr) - secondsAgo, 0 };
    const struct timeval times[2] = { now, now };
    utimes(path.toLocal8Bit().constData(), times);
}

TEST_F(MessageWindow, lastLogIsTheNewestByTimeNotByName)
{
    MakeLogs();
    WriteFile(m_window->LogsFolder() + "/Log_zz.log", "old\n");
    WriteFile(m_window->LogsFolder() + "/Log_aa.log", "new\n");
    // This file keeps its fresh time and is the newest of the three, so it would win if the search
    // did not also look at the name.
    WriteFile(m_window->LogsFolder() + "/notes.txt", "x\n");
    SetModified(m_window->LogsFolder() + "/Log_zz.log", 3600);
    SetModified(m_window->LogsFolder() + "/Log_aa.log", 10);
    EXPECT_EQ(m_window->GetLogFileName(true), "Log_aa.log");
}

TEST_F(MessageWindow, newLogNameFollowsTheStampPattern)
{
    MakeLogs();
    const QRegExp pattern(R"(Log_\d\d\.\d\d\.\d{4}_\d\d\.\d\d\.\d\d\.\d{3}\.log)");
    // With an empty folder there is no last log to return, so asking for it gives a new name of
    // the same form as asking for a new one.
    EXPECT_TRUE(pattern.exactMatch(m_window->GetLogFileName(true)));
    EXPECT_TRUE(pattern.exactMatch(m_window->GetLogFileName(false)));
}

TEST_F(MessageWindow, logIsReplacedAfterTheLineThatReaches500001Bytes)
{
    MakeLogs();
    const QString old = m_window->LogsFolder() + "/Log_01.01.2020_00.00.00.000.log";
    // Eleven more bytes reach 500001, and the stamp at the start of a line alone is longer than
    // that, so the single message "fills" crosses the limit.
    WriteFile(old, QByteArray(499990, 'x'));
    // Passing true continues the newest log in the folder. The file must be appended to, not
    // emptied, or its size would start again from zero.
    m_window->CreateNewLogFileObject(true);
    ASSERT_EQ(m_window->LogFilePath(), old);
    Send(0, "fills");
    m_window->Timer100();
    EXPECT_GE(QFileInfo(old).size(), 500001);
    EXPECT_TRUE(ReadFile(old).endsWith("fills\n"));
    // The size is checked after writing: the line that crosses the limit still ends the old file,
    // and the next message goes to the new one.
    ASSERT_NE(m_window->LogFilePath(), old);
    Send(0, "next");
    m_window->Timer100();
    EXPECT_TRUE(ReadFile(m_window->LogFilePath()).endsWith("next\n"));
    EXPECT_FALSE(ReadFile(old).contains("next"));
}

TEST_F(MessageWindow, logBelowTheLimitIsKept)
{
    MakeLogs();
    const QString old = m_window->LogsFolder() + "/Log_01.01.2020_00.00.00.000.log";
    WriteFile(old, QByteArray(1000, 'x'));
    m_window->CreateNewLogFileObject(true);
    Send(0, "small");
    m_window->Timer100();
    EXPECT_EQ(m_window->LogFilePath(), old);
}

TEST_F(MessageWindow, logThatCannotOpenIsReportedInRed)
{
    m_window->CreateNewLogFileObject(false); // no Logs folder
    EXPECT_TRUE(m_window->LogFilePath().isEmpty());
    // The error line is in the view without a call to Timer100, so it does not wait in the queue
    // like an ordinary message.
    ASSERT_EQ(Lines().size(), 1);
    EXPECT_TRUE(Lines()[0].contains(": 0: Failed to open log file: Log_"));
    EXPECT_EQ(LineColour(0), QColor(Qt::red));
}

TEST_F(MessageWindow, contextMenuOffersCopySelectAndClear)
{
    PlainTextEdit* view = m_window->TextView();
    m_window->show();
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
        Qt::NoButton, Qt::NoModifier);
    // The event goes to the viewport because that is the widget of a scrolling view that receives
    // mouse input.
    QCoreApplication::sendEvent(view->viewport(), &release);
    EXPECT_TRUE(view->ContextMenu()->isVisible());
    const QList<QAction*> actions = view->ContextMenu()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[0]->text(), "Copy");
    EXPECT_EQ(actions[1]->text(), "Select All");
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->text(), "Clear All");
    Send(0, "shown");
    m_window->Timer100();
    // Still waiting in the queue when Clear All runs. Clearing empties the view but not the queue,
    // so this message appears at the next Timer100.
    Send(0, "queued");
    actions[3]->trigger();
    EXPECT_TRUE(view->toPlainText().isEmpty());
    m_window->Timer100();
    EXPECT_EQ(Texts(), QStringList { "queued" });
}

TEST(DataSingleton, secondInitializeKeepsTheFirstWindowAndStart)
{
    FakeMainWindow& first = MainWindow();
    const int64_t tick = DataSingleton::Tick();
    // A local object that dies with this test. If the second Initialize took it over, the
    // singleton would be left with a dangling pointer for all later tests.
    FakeMainWindow other;
    DataSingleton::Initialize(&other);
    EXPECT_EQ(DataSingleton::MainWindow(), &first);
    EXPECT_GE(DataSingleton::Tick(), tick);
    EXPECT_EQ(DataSingleton::ProjectPath(), first.m_project);
    EXPECT_EQ(DataSingleton::ProjectBinPath(), first.m_bin);
    EXPECT_EQ(DataSingleton::GetSensorPtr(), nullptr);
}

TEST(DataSingleton, sleepReturnsAtOnceForNoTimeAndWaitsPastTheTimeOut)
{
    RealTimer measured;
    DataSingleton::Sleep(0, true);
    DataSingleton::Sleep(-5, false);
    DataSingleton::Sleep(3, false);
    // For a time-out of 3 the measured time must reach 4: the wait ends after the time-out has
    // passed, not when the count first equals it.
    EXPECT_GE(measured.Elasped(), 4);
}

TEST(DataSingleton, permissionsFollowThePlatformAnswer)
{
    EXPECT_TRUE(DataSingleton::GetAndroidPermissions("android.permission.SEND_SMS"));
    QorvPlatform::SetPermissionAnswerForTests(false);
    EXPECT_FALSE(DataSingleton::GetAndroidPermissions("android.permission.SEND_SMS"));
    // The answer is stored for the whole process, so it is put back to true for the tests that
    // follow.
    QorvPlatform::SetPermissionAnswerForTests(true);
}

TEST(DataSingleton, toastSendsOneBytePerCodeUnitAndNothingForEmptyText)
{
    QList<QByteArray> toasts;
    QorvPlatform::SetToastSinkForTests([&](const QByteArray& text, int duration) {
        toasts << text + QByteArray::number(duration);
    });
    DataSingleton::ShowAndroidToast("", 1);
    // Four code units give four bytes: U+03A9 does not fit in one byte and becomes 0, while U+00E9
    // is kept as 0xE9. The sink then appends the duration, here "2".
    DataSingleton::ShowAndroidToast(QString("ab") + QChar(0x3A9) + QChar(0xE9), 2);
    QorvPlatform::SetToastSinkForTests({});
    ASSERT_EQ(toasts.size(), 1);
    // The length is given because the text contains a zero byte, at which the constructor would
    // otherwise stop. The literal is split because "\xE92" would be read as one hexadecimal
    // escape.
    EXPECT_EQ(toasts[0],
        QByteArray("ab\0\xE9"
                   "2",
            5));
}

} // namespace

namespace {

// Every console line while the object lives.
class ConsoleRecorder
{
public:
    ConsoleRecorder()
    {
        QorvPlatform::SetConsoleSinkForTests([this](const QString& line) { lines.append(line); });
    }
    // The installed sink points to this object, so it has to be removed before the object goes
    // away.
    ~ConsoleRecorder() { QorvPlatform::SetConsoleSinkForTests({}); }
    QStringList lines;
};

} // namespace

// Without a screen the console is the only trace of why the panel waits or fails.
TEST_F(MessageWindow, warningsAndErrorsAlsoGoToTheConsole)
{
    ConsoleRecorder console;
    Send(0, "plain");
    Send(1, "info");
    Send(2, "warn");
    Send(3, "fail");
    Send(3, "fail", true); // a suppressed repeat is not written again
    // Levels 0 and 1 leave no trace on the console. The extra parentheses keep the preprocessor
    // from splitting the list at its comma into two macro arguments.
    EXPECT_EQ(console.lines,
        (QStringList { "QORV warning: " + Text("warn"), "QORV error: " + Text("fail") }));
}

TEST(MessageBeforeSingleton, isKeptUntilTheMessageWindowExists)
{
    // The case exists only in a process where nothing has created the singleton yet, so the test
    // skips itself when an earlier one has done so.
    if (DataSingleton::Inst())
        GTEST_SKIP() << "the singleton was made by an earlier test of this process";
    ConsoleRecorder console;
    DataSingleton::PostMessage(2, "posted before the singleton");
    // The console gets the line at once, without a singleton; the window shows its copy after it
    // has been created, registered and drained.
    EXPECT_EQ(console.lines, QStringList { "QORV warning: posted before the singleton" });
    MainWindow();
    QTemporaryDir dir;
    LogWnd window(dir.path());
    DataSingleton::Inst()->SetLogWnd(&window);
    window.Timer100();
    EXPECT_TRUE(window.TextView()->toPlainText().contains("posted before the singleton"));
    DataSingleton::Inst()->ForgetLogWnd(&window);
}

TEST(CriticalBoxOnTheDesktop, isAlsoWrittenToTheConsole)
{
    // Removes the handler the tests normally use, so that a real message box opens.
    SetCriticalBoxHandler({});
    ConsoleRecorder console;
    // The box is modal: close it once it is up.
    QTimer::singleShot(0, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    ShowCriticalBox(nullptr, "QORV", "Cannot load simulation database file.");
    // Goes back to boxes that do not block, since a real one in a later test would wait for a
    // user.
    UseLoggingBoxes();
    EXPECT_EQ(console.lines, QStringList { "QORV: Cannot load simulation database file." });
}
