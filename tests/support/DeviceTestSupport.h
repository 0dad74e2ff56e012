#pragma once

// Shared pieces of the device tests: the message window's messages as "level text" lines, and
// an event loop that runs until a condition holds.
#include "app/core/DataSingleton.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <functional>

namespace DeviceTest {

// Takes the messages posted so far, each as its level, a space and its text.
inline QStringList Messages()
{
    QStringList texts;
    for (const LogMessage& message : DataSingleton::Inst()->Messages().TakeAll())
        texts << QString::number(message.level) + " " + message.text;
    return texts;
}

// Runs the event loop until the condition holds; false when it did not within `ms`.
inline bool WaitFor(const std::function<bool()>& condition, int ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QTest::qWait(5);
    }
    return true;
}

} // namespace DeviceTest
