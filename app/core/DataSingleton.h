#pragma once

#include "app/core/LogMessage.h"

#include <QString>
#include <QVector>
#include <atomic>
#include <cstdint>

class LogWnd;
class MainWindowAccess;
class Sensors;

// The one process-wide object through which the application reaches the main window and the
// message window: folders, ticks since start, message hand-off with repeat suppression, sleeps,
// permissions and toasts. Created once by the main window's constructor and never freed.
//
// Threads: AddToMsgWnd runs on any thread; the last-message memory, the message-window pointer
// and the messages kept before the window exists are guarded by g_logwnd_mutex. The main window
// and the start time never change after Initialize.
class DataSingleton
{
public:
    // Messages sent before the message window exists are kept (the newest this many) and shown
    // once it does.
    static constexpr int kMaxEarlyMessages = 1000;
    // A permission request never blocks its caller longer than this.
    static constexpr int kPermissionTimeoutMs = 60000;

    static void Initialize(MainWindowAccess* mainWindow);
    // AddToMsgWnd for code that may run before the singleton exists: such messages are kept and
    // shown once it does. Warnings and errors (level 2 and up) also go to the console at once.
    static void PostMessage(int32_t level, const QString& text);
    static DataSingleton* Inst() { return m_pInstance; }

    static int64_t Tick();
    static QString ProjectPath();
    static QString ProjectBinPath();
    static Sensors* GetSensorPtr();
    static MainWindowAccess* MainWindow();
    static bool GetAndroidPermissions(const QString& permission);
    static void ShowAndroidToast(const QString& text, int32_t duration);
    static void Sleep(int32_t ms, bool processEvents);
    static int64_t GetElapsedTime();

    void AddToMsgWnd(int32_t level, const QString& text, uint64_t time, uint8_t suppressRepeat);

    // The main window stores its message window once it is built; kept messages move to it.
    void SetLogWnd(LogWnd* logWnd);
    // Called by a message window that goes away; later messages are kept again.
    void ForgetLogWnd(LogWnd* logWnd);
    LogWnd* GetLogWnd() const;
    // Called by a main window that goes away: nothing reaches it through the singleton after.
    void ForgetMainWindow(MainWindowAccess* mainWindow);

private:
    explicit DataSingleton(MainWindowAccess* mainWindow);

    static DataSingleton* m_pInstance;

    std::atomic<MainWindowAccess*> m_mainWindow { nullptr };
    LogWnd* m_logWnd = nullptr;
    QString m_lastMessage;
    int64_t m_startTime = 0;
    QVector<LogMessage> m_earlyMessages;
};
