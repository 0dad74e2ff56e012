/*
 * Keeps one event-loop thread running for the life of the object and gives callers a blocking way
 * to run work on an object's own thread.
 */
#include "app/devices/audio/AudioThread.h"

#include "app/core/DataSingleton.h"

#include <QMetaObject>
#include <QObject>

namespace {

constexpr unsigned long kJoinBoundMs = 2000;

} // namespace

AudioThread::AudioThread()
{
    m_thread.setObjectName("qorv-audio");
    m_thread.start();
}

AudioThread::~AudioThread()
{
    m_thread.quit();
    if (!m_thread.wait(kJoinBoundMs)) {
        DataSingleton::PostMessage(2, "Audio thread: still closing its streams; waiting on");
        // No bound this time: destroying a QThread that still runs aborts the program.
        m_thread.wait();
    }
}

void AudioThread::RunOn(QObject* object, const std::function<void()>& work)
{
    QThread* home = object->thread();
    // A blocking queued call to the caller's own thread would deadlock, and one to a stopped
    // thread would never be answered.
    if (home == QThread::currentThread() || !home || !home->isRunning()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(object, work, Qt::BlockingQueuedConnection);
}
