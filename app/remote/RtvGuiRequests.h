#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

// The GUI thread's side of the remote view's link tasks: a task that needs a picture of the
// window (or of the screen), or the cursor placed, asks here and waits with a bound; the work
// runs on the GUI thread as a queued call. Requests that overlap share one grab: a task is
// served by the grab under way when it asks, else by the next one.
//
// Threads: made, given its window and deleted on the GUI thread; Grab and PlaceCursor on any
// other thread (on the GUI thread itself they do the work at once). Cancel wakes every waiter
// and refuses later requests; the owner cancels before it waits for its tasks.
class RtvGuiRequests : public QObject
{
    Q_OBJECT
public:
    // Asked on the GUI thread at each grab: true takes the whole primary screen.
    using FullScreenQuery = std::function<bool()>;

    explicit RtvGuiRequests(FullScreenQuery fullScreen, QObject* parent = nullptr);
    ~RtvGuiRequests() override;

    // GUI thread, before the tasks start.
    void SetWindow(QWidget* window);

    // A grab made after this call: false when the grab failed, did not come within `boundMs`,
    // or the requests were cancelled.
    bool Grab(QImage& image, int boundMs);
    // QCursor::setPos(x, y) on the GUI thread; false when it was not done within `boundMs`.
    bool PlaceCursor(int x, int y, int boundMs);
    void Cancel();

private:
    void GrabNow(); // GUI thread
    void PlaceCursorNow(int x, int y, uint64_t ticket); // GUI thread
    bool OnGuiThread() const;

    FullScreenQuery m_fullScreen;
    QPointer<QWidget> m_window; // GUI thread only

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_cancelled = false;
    uint64_t m_grabTicket = 0; // requests issued
    uint64_t m_grabServed = 0; // requests up to this one are served by m_image
    bool m_grabPosted = false; // a grab call is queued and has not started
    bool m_grabRunning = false; // the GUI thread is grabbing
    QImage m_image; // the last grab (null when it failed)
    uint64_t m_cursorTicket = 0;
    uint64_t m_cursorDone = 0;
};
