#include "app/core/DataSingleton.h"

#include "app/core/MainWindowAccess.h"
#include "common/RealTimer.h"
#include "platform/Console.h"
#include "platform/Permissions.h"
#include "platform/Toast.h"

#include <QCoreApplication>
#include <QDateTime>
#include <chrono>
#include <thread>

DataSingleton* DataSingleton::m_pInstance = nullptr;

namespace {

// Messages posted before the singleton exists (start-up reads the launch file before the main
// window is built); the newest MessageQueue::kMaxKept of them move into the singleton's queue.
MessageQueue& MessagesBeforeInstance()
{
    static MessageQueue messages;
    return messages;
}

// Warnings and errors also go to the console: without a screen they are the only trace.
void EchoToConsole(const LogMessage& message)
{
    if (message.level >= 2)
        QorvPlatform::WriteConsoleLine(
            (message.level == 2 ? "QORV warning: " : "QORV error: ") + message.text);
}

} // namespace

DataSingleton::DataSingleton(MainWindowAccess* mainWindow)
    : m_mainWindow(mainWindow)
    , m_startTime(GetElapsedTime())
{
}

void DataSingleton::Initialize(MainWindowAccess* mainWindow)
{
    if (!m_pInstance) {
        m_pInstance = new DataSingleton(mainWindow);
        for (LogMessage& message : MessagesBeforeInstance().TakeAll())
            m_pInstance->m_messages.Push(std::move(message));
        return;
    }
    MainWindowAccess* empty = nullptr;
    m_pInstance->m_mainWindow.compare_exchange_strong(empty, mainWindow, std::memory_order_acq_rel);
}

void DataSingleton::PostMessage(int32_t level, const QString& text)
{
    if (DataSingleton* instance = Inst()) {
        instance->AddToMsgWnd(level, text, 0, 0);
        return;
    }
    LogMessage message { level, text, 0, GetElapsedTime() };
    EchoToConsole(message);
    MessagesBeforeInstance().Push(std::move(message));
}

int64_t DataSingleton::Tick()
{
    return m_pInstance ? GetElapsedTime() - m_pInstance->m_startTime : 0;
}

MainWindowAccess* DataSingleton::MainWindow()
{
    return m_pInstance ? m_pInstance->m_mainWindow.load(std::memory_order_acquire) : nullptr;
}

QString DataSingleton::ProjectPath()
{
    MainWindowAccess* window = MainWindow();
    return window ? window->ProjectFolder() : QString();
}

QString DataSingleton::ProjectBinPath()
{
    MainWindowAccess* window = MainWindow();
    return window ? window->ProjectBinFolder() : QString();
}

Sensors* DataSingleton::GetSensorPtr()
{
    return m_pInstance ? m_pInstance->m_sensors.load(std::memory_order_acquire) : nullptr;
}

void DataSingleton::SetSensorPtr(Sensors* sensors)
{
    if (m_pInstance)
        m_pInstance->m_sensors.store(sensors, std::memory_order_release);
}

void DataSingleton::AddToMsgWnd(
    int32_t level, const QString& text, uint64_t time, uint8_t suppressRepeat)
{
    LogMessage message { level, text, time, GetElapsedTime() };
    const LogMessage copy = message;
    if (m_messages.PushUnlessRepeat(std::move(message), suppressRepeat != 0))
        EchoToConsole(copy);
}

void DataSingleton::SetLogWnd(LogWnd* logWnd)
{
    m_logWnd.store(logWnd, std::memory_order_release);
    m_messages.SetDrained(logWnd != nullptr);
}

void DataSingleton::ForgetLogWnd(LogWnd* logWnd)
{
    LogWnd* expected = logWnd;
    if (m_logWnd.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel))
        m_messages.SetDrained(false);
}

void DataSingleton::ForgetMainWindow(MainWindowAccess* mainWindow)
{
    MainWindowAccess* expected = mainWindow;
    m_mainWindow.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

LogWnd* DataSingleton::GetLogWnd() const
{
    return m_logWnd.load(std::memory_order_acquire);
}

bool DataSingleton::GetAndroidPermissions(const QString& permission)
{
    if (QorvPlatform::CheckPermission(permission))
        return true;
    // Bounded: a request that is never answered must not hang the GUI thread.
    QorvPlatform::RequestPermission(permission, kPermissionTimeoutMs);
    return QorvPlatform::CheckPermission(permission);
}

void DataSingleton::ShowAndroidToast(const QString& text, int32_t duration)
{
    if (text.isEmpty())
        return;
    QByteArray bytes(text.size(), '\0');
    for (int i = 0; i < text.size(); ++i) {
        const ushort unit = text.at(i).unicode();
        bytes[i] = char(unit < 256 ? unit : 0);
    }
    QorvPlatform::ShowToast(bytes, duration);
}

void DataSingleton::Sleep(int32_t ms, bool processEvents)
{
    if (ms <= 0)
        return;
    RealTimer timer(ms);
    while (!timer.IsTimeout()) {
        if (processEvents)
            QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int64_t DataSingleton::GetElapsedTime()
{
    return QDateTime::currentMSecsSinceEpoch();
}
