#pragma once

#include "app/core/LogMessage.h"

#include <QWidget>
#include <memory>

class PlainTextEdit;
class QFile;
class QTextStream;
class QTimer;

// The message window: messages queued from any thread are shown every 100 ms, one coloured line
// each, and written to the open log file, which is replaced once it grows above 500,000 bytes.
//
// Threads: AddMsg runs on any thread and only pushes into DataSingleton's message queue.
// Everything else runs on the GUI thread; Timer100 takes the queued messages out (while this is
// the window DataSingleton knows) and draws and writes them outside the queue's lock, so a
// producer never waits for the view or the disk. The view, the timer and the log file belong to
// the window.
class LogWnd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDrainPeriodMs = 100;
    static constexpr qint64 kLogRotateBytes = 500000;

    LogWnd(const QString& projectFolder, QWidget* parent = nullptr);
    ~LogWnd() override;

    void AddMsg(int32_t level, const QString& text, uint64_t time);

    QString AddToWnd(int32_t level, const QString& text, uint64_t time, int64_t wallMs);
    void AddToFile(const QString& line);
    void CreateNewLogFileObject(bool reuseLast);
    QString GetLogFileName(bool reuseLast) const;
    void ShowInfoMsgs(bool show);

    QSize sizeHint() const override;
    PlainTextEdit* TextView() const { return m_textView; }
    QString LogFilePath() const;
    QString LogsFolder() const;

    // The formatted line of a message, as the view and the log file show it.
    static QString FormatLine(const QString& text, uint64_t time, int64_t wallMs);

public slots:
    void Timer100();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void WriteLine(const QString& line);
    void CloseLogFile();

    PlainTextEdit* m_textView = nullptr;
    uint8_t m_showInfo = 1;
    QString m_projectFolder;
    std::unique_ptr<QTextStream> m_logStream;
    std::unique_ptr<QFile> m_logFile;
    QTimer* m_timer = nullptr;
};
