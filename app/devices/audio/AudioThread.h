#pragma once

#include <QThread>
#include <functional>
#include <memory>

class QObject;

// The thread of the audio source and sink: a Qt event loop of its own, so that the Qt audio
// streams are filled and drained while the GUI thread paints or blocks. The devices are moved
// here once made and are deleted while it still runs (each closes its streams here first); the
// destructor then quits the loop and waits for it.
//
// Threads: made, used and deleted on the GUI thread. Owned by the audio kind.
class AudioThread
{
public:
    AudioThread();
    ~AudioThread();

    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    QThread* Thread() { return &m_thread; }

    // Runs `work` on the thread of `object` and waits for it: at once when that is the calling
    // thread or a thread that is not running.
    static void RunOn(QObject* object, const std::function<void()>& work);

private:
    QThread m_thread;
};
