/*
 * Makes QTimers as children of the window, each running one of three stored steps. MakeTimer only
 * connects a timer; the calling method starts it with a period raised to the minimum, so 0 becomes
 * 10 ms.
 */
#include "app/devices/DeviceTimers.h"

DeviceTimers::DeviceTimers(QObject* window, Step sensorStep, Step smsStep, Step serialStep)
    : m_window(window)
    , m_sensorStep(std::move(sensorStep))
    , m_smsStep(std::move(smsStep))
    , m_serialStep(std::move(serialStep))
{
}

DeviceTimers::~DeviceTimers()
{
    // The window may have deleted its child timers first; the QPointers are then null and delete
    // does nothing.
    delete m_sensorTimer.data();
    for (const QPointer<QTimer>& timer : m_smsTimers + m_serialTimers)
        delete timer.data();
}

QTimer* DeviceTimers::MakeTimer(const Step& step)
{
    auto* timer = new QTimer(m_window);
    // The lambda keeps its own copy of the step; with an empty one the timer fires without effect.
    QObject::connect(timer, &QTimer::timeout, timer, [step] {
        if (step)
            step();
    });
    return timer;
}

void DeviceTimers::RestartSensorTimer(int periodMs)
{
    if (m_sensorTimer)
        m_sensorTimer->stop();
    else
        m_sensorTimer = MakeTimer(m_sensorStep);
    m_sensorTimer->start(TimerPeriod(periodMs));
}

void DeviceTimers::EnsureSensorTimer(int periodMs)
{
    if (m_sensorTimer)
        return;
    m_sensorTimer = MakeTimer(m_sensorStep);
    m_sensorTimer->start(TimerPeriod(periodMs));
}

void DeviceTimers::AddSmsTimer(int periodMs)
{
    m_smsTimers.append(MakeTimer(m_smsStep));
    m_smsTimers.last()->start(TimerPeriod(periodMs));
}

void DeviceTimers::AddSerialTimer(int periodMs)
{
    m_serialTimers.append(MakeTimer(m_serialStep));
    m_serialTimers.last()->start(TimerPeriod(periodMs));
}
