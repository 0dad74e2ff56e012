#pragma once

#include "app/core/MessageQueue.h"

#include <QString>
#include <atomic>
#include <cstdint>

class LogWnd;
class MainWindowAccess;
class Sensors;

// The one process-wide object through which the application reaches the main window and the
// message window: folders, ticks since start, the message queue with repeat suppression, sleeps,
// permissions and toasts. Created by the first main window's constructor and never freed; a
// later main window attaches itself when the one before has gone.
//
// Threads: AddToMsgWnd runs on any thread and only pushes into the message queue (which has its
// own lock); the main-window and message-window pointers are atomics, set and cleared on the GUI
// thread, as is the sensors pointer. The start time never changes after the first Initialize.
class DataSingleton
{
public:
    // Messages sent while no message window exists are kept (the newest this many) and shown
    // once one does.
    static constexpr int kMaxEarlyMessages = MessageQueue::kMaxKept;
    // A permission request never blocks its caller longer than this.
    static constexpr int kPermissionTimeoutMs = 60000;

    // Creates the singleton on the first call; later calls attach the main window when the slot
    // is empty (the previous window has gone) and otherwise change nothing.
    static void Initialize(MainWindowAccess* mainWindow);
    // AddToMsgWnd for code that may run before the singleton exists: such messages are kept and
    // shown once it does. Warnings and errors (level 2 and up) also go to the console at once.
    static void PostMessage(int32_t level, const QString& text);
    static DataSingleton* Inst() { return m_pInstance; }

    static int64_t Tick();
    static QString ProjectPath();
    static QString ProjectBinPath();
    // The sensors object of the device services, null until the sensors kind has made one.
    static Sensors* GetSensorPtr();
    // The sensors kind says when its object comes and goes (GUI thread).
    static void SetSensorPtr(Sensors* sensors);
    static MainWindowAccess* MainWindow();
    static bool GetAndroidPermissions(const QString& permission);
    static void ShowAndroidToast(const QString& text, int32_t duration);
    static void Sleep(int32_t ms, bool processEvents);
    static int64_t GetElapsedTime();

    void AddToMsgWnd(int32_t level, const QString& text, uint64_t time, uint8_t suppressRepeat);

    // The main window stores its message window once it is built; it drains the queue from then
    // on, kept messages first.
    void SetLogWnd(LogWnd* logWnd);
    // Called by a message window that goes away; later messages are kept again.
    void ForgetLogWnd(LogWnd* logWnd);
    LogWnd* GetLogWnd() const;
    MessageQueue& Messages() { return m_messages; }
    // Called by a main window that goes away: nothing reaches it through the singleton after.
    void ForgetMainWindow(MainWindowAccess* mainWindow);

private:
    explicit DataSingleton(MainWindowAccess* mainWindow);

    static DataSingleton* m_pInstance;

    std::atomic<MainWindowAccess*> m_mainWindow { nullptr };
    std::atomic<LogWnd*> m_logWnd { nullptr };
    std::atomic<Sensors*> m_sensors { nullptr };
    int64_t m_startTime = 0;
    MessageQueue m_messages;
};
