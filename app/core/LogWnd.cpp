/*
 * Carries each message from the queue to the view and the log file. AddMsg stamps and queues it;
 * the timer slot later takes the whole batch, AddToWnd formats, shows and colours each line, and
 * WriteLine writes the string it returns, so both places hold the same text. Lines are written
 * only after CreateNewLogFileObject has opened a file; until then they are just shown. WriteLine
 * calls that method again once the file has grown too large.
 */
#include "app/core/LogWnd.h"

#include "app/core/DataSingleton.h"
#include "app/core/MainWindowAccess.h"
#include "app/core/PlainTextEdit.h"
#include "platform/Assets.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr const char* kLogsFolder = "Logs";

QColor LevelColour(int32_t level)
{
    switch (level) {
    case 1:
        return Qt::blue;
    case 2:
        return QColor(255, 100, 0);
    case 3:
        return Qt::red;
    default:
        return Qt::black;
    }
}

QString LocalStamp(int64_t wallMs)
{
    return QDateTime::fromMSecsSinceEpoch(wallMs).toString("dd.MM.yyyy-hh:mm:ss.zzz");
}

} // namespace

LogWnd::LogWnd(const QString& projectFolder, QWidget* parent)
    : QWidget(parent)
    , m_projectFolder(projectFolder)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_textView = new PlainTextEdit(this);
    layout->addWidget(m_textView);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &LogWnd::Timer100);
    m_timer->start(kDrainPeriodMs);
}

LogWnd::~LogWnd()
{
    // The last messages are shown and written while this window still drains the queue; what
    // arrives after it is forgotten stays queued for the next message window.
    Timer100();
    // Forgetting comes after the drain because Timer100 does nothing for a window that
    // DataSingleton no longer knows.
    if (DataSingleton* data = DataSingleton::Inst())
        data->ForgetLogWnd(this);
    CloseLogFile();
}

void LogWnd::AddMsg(int32_t level, const QString& text, uint64_t time)
{
    if (DataSingleton* data = DataSingleton::Inst())
        data->Messages().Push({ level, text, time, QDateTime::currentMSecsSinceEpoch() });
}

void LogWnd::Timer100()
{
    DataSingleton* data = DataSingleton::Inst();
    // Only the window that DataSingleton knows drains: another one would take its messages.
    if (!data || data->GetLogWnd() != this)
        return;
    QVector<LogMessage> batch = data->Messages().TakeAll();
    for (const LogMessage& message : qAsConst(batch)) {
        // A hidden level 1 message is left out of the file as well as the view, and it does not
        // come back when such messages are switched on again.
        if (message.level == 1 && m_showInfo == 0)
            continue;
        WriteLine(AddToWnd(message.level, message.text, message.time, message.wallMs));
    }
    data->Messages().GiveBack(std::move(batch));
}

void LogWnd::WriteLine(const QString& line)
{
    if (!m_logStream)
        return;
    *m_logStream << line << "\n";
    m_logStream->flush();
    // The size is checked after the flush, when the whole line has reached the file, so a file can
    // pass the limit by its last line.
    if (m_logFile->size() > kLogRotateBytes)
        CreateNewLogFileObject(false);
}

QString LogWnd::FormatLine(const QString& text, uint64_t time, int64_t wallMs)
{
    return "> " + LocalStamp(wallMs) + ": " + QString::number(time) + ": " + text;
}

QString LogWnd::AddToWnd(int32_t level, const QString& text, uint64_t time, int64_t wallMs)
{
    const QString line = FormatLine(text, time, wallMs);
    m_textView->appendPlainText(line);
    QTextDocument* doc = m_textView->document();
    QTextCursor cursor(doc);
    // characterCount includes the final block separator, so the last cursor position is one less.
    // With a count of 1000 and a line of 40 characters, end is 999 and the selection runs from 959
    // to 999. Counting back from the end stays right when the append has just dropped the oldest
    // lines.
    const int end = doc->characterCount() - 1;
    cursor.setPosition(qMax(0, end - line.length()));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setForeground(LevelColour(level));
    cursor.setCharFormat(format);
    if (MainWindowAccess* window = DataSingleton::MainWindow()) {
        if (!window->IsBlinkTimerActive())
            window->StartBlinkTimer(kDrainPeriodMs);
        // The level only rises here: a level 1 message after a level 3 one leaves it at 3.
        if (level > window->HighestMsgLevel())
            window->SetHighestMsgLevel(level);
    }
    return line;
}

void LogWnd::AddToFile(const QString& line)
{
    WriteLine(line);
}

QString LogWnd::LogsFolder() const
{
    return QorvPlatform::ResolveAssetsPath(m_projectFolder) + "/" + kLogsFolder;
}

QString LogWnd::LogFilePath() const
{
    return m_logFile ? m_logFile->fileName() : QString();
}

QString LogWnd::GetLogFileName(bool reuseLast) const
{
    if (reuseLast) {
        // The newest file by modification time; names only break ties.
        const QFileInfoList logs
            = QDir(LogsFolder()).entryInfoList({ "*.log" }, QDir::Files | QDir::NoSymLinks);
        const QFileInfo* newest = nullptr;
        for (const QFileInfo& info : logs) {
            // Names begin with the day of the month, so 02.05.2024 sorts before 28.04.2024
            // although it is later; that is why the name cannot decide alone.
            if (!newest || info.lastModified() > newest->lastModified()
                || (info.lastModified() == newest->lastModified()
                    && info.fileName().compare(newest->fileName(), Qt::CaseInsensitive) > 0))
                newest = &info;
        }
        if (newest)
            return newest->fileName();
    }
    QString name = "Log_" + LocalStamp(QDateTime::currentMSecsSinceEpoch()) + ".log";
    // Windows does not allow colons in file names. A stamp of 05.03.2024-14:07:09.123 ends up as
    // Log_05.03.2024_14.07.09.123.log.
    name.replace(':', '.');
    name.replace('-', '_');
    return name;
}

void LogWnd::CreateNewLogFileObject(bool reuseLast)
{
    CloseLogFile();
    const QString name = GetLogFileName(reuseLast);
    auto file = std::make_unique<QFile>(LogsFolder() + "/" + name);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        // Reported through AddToWnd alone, since the previous file is already closed and no stream
        // exists to write to.
        AddToWnd(3, "Failed to open log file: " + name, 0, QDateTime::currentMSecsSinceEpoch());
        return;
    }
    m_logFile = std::move(file);
    m_logStream = std::make_unique<QTextStream>(m_logFile.get());
    m_logStream->setCodec("UTF-8");
}

void LogWnd::CloseLogFile()
{
    // The stream goes first: its destructor flushes into the file, which must still be open then.
    m_logStream.reset();
    if (m_logFile)
        m_logFile->close();
    m_logFile.reset();
}

void LogWnd::ShowInfoMsgs(bool show)
{
    m_showInfo = show ? 1 : 0;
}

QSize LogWnd::sizeHint() const
{
    return QSize(0, 150);
}

void LogWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

void LogWnd::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}
