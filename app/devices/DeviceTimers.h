#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>
#include <functional>

// The device timers of the panel: the sensor timer (one, restarted by each sensors block), the
// SMS timers and the serial-connection timers (one more per block; the newest is the window's
// serial-connection timer, earlier ones keep running). Each timer is a child of the main window
// and calls its step when it fires.
//
// Threads: GUI thread. Owned by the device hub, which deletes the timers with itself, so no
// timer fires into a hub that is gone (a window that goes first takes its timers along).
class DeviceTimers
{
public:
    using Step = std::function<void()>;

    // The shortest period of every device timer: a block's 0 (or a negative period) would
    // otherwise fire its timer on every turn of the GUI thread's event loop.
    static constexpr int kMinPeriodMs = 10;
    static int TimerPeriod(int periodMs)
    {
        return periodMs < kMinPeriodMs ? kMinPeriodMs : periodMs;
    }

    DeviceTimers(QObject* window, Step sensorStep, Step smsStep, Step serialStep);
    ~DeviceTimers();

    DeviceTimers(const DeviceTimers&) = delete;
    DeviceTimers& operator=(const DeviceTimers&) = delete;

    // A sensors block: stops the sensor timer, makes it when there is none and starts it with
    // the period (the last block's period wins; at least kMinPeriodMs, as every timer here).
    void RestartSensorTimer(int periodMs);
    // The sensors' own start (InitSensor): makes and starts the timer only when there is none;
    // an existing timer keeps its period.
    void EnsureSensorTimer(int periodMs);
    // An SMS block and a serial block: one more timer each, started with the period.
    void AddSmsTimer(int periodMs);
    void AddSerialTimer(int periodMs);

    QTimer* SensorTimer() const { return m_sensorTimer; }
    int SmsTimerCount() const { return m_smsTimers.size(); }
    int SerialTimerCount() const { return m_serialTimers.size(); }
    // The newest serial-connection timer, null before the first serial block.
    QTimer* SerialTimer() const
    {
        return m_serialTimers.isEmpty() ? nullptr : m_serialTimers.last().data();
    }

private:
    QTimer* MakeTimer(const Step& step);

    QObject* m_window = nullptr;
    Step m_sensorStep;
    Step m_smsStep;
    Step m_serialStep;
    QPointer<QTimer> m_sensorTimer;
    QList<QPointer<QTimer>> m_smsTimers;
    QList<QPointer<QTimer>> m_serialTimers;
};
