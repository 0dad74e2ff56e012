/*
 * Lets a link task have the GUI thread grab the picture or place the cursor, and wait for it with
 * a bound. A request takes a ticket under the mutex and queues a call to this object's thread;
 * that call does the work, records the ticket as served and wakes the waiters. Called on the GUI
 * thread, the same methods work directly, since waiting there would block the thread that has to
 * serve the request. Cancel ends the waits.
 */
#include "app/remote/RtvGuiRequests.h"

#include "app/remote/RtvClientServer.h"

#include <QCursor>
#include <QThread>
#include <chrono>

RtvGuiRequests::RtvGuiRequests(FullScreenQuery fullScreen, QObject* parent)
    : QObject(parent)
    , m_fullScreen(std::move(fullScreen))
{
}

RtvGuiRequests::~RtvGuiRequests()
{
    Cancel();
}

void RtvGuiRequests::SetWindow(QWidget* window)
{
    m_window = window;
}

bool RtvGuiRequests::OnGuiThread() const
{
    return QThread::currentThread() == thread();
}

bool RtvGuiRequests::Grab(QImage& image, int boundMs)
{
    if (OnGuiThread()) {
        image = QImage();
        return RtvClientServer::GrabScreen(m_window, image, m_fullScreen && m_fullScreen());
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_cancelled)
        return false;
    const uint64_t ticket = ++m_grabTicket;
    // A request joins a grab that is already queued or running. If tickets 5, 6 and 7 wait on one
    // grab, it sets m_grabServed to 7 and releases all three.
    if (!m_grabPosted && !m_grabRunning) {
        m_grabPosted = true;
        QMetaObject::invokeMethod(
            this, [this] { GrabNow(); }, Qt::QueuedConnection);
    }
    const bool served = m_changed.wait_for(lock, std::chrono::milliseconds(boundMs),
        [&] { return m_cancelled || m_grabServed >= ticket; });
    if (!served || m_cancelled)
        return false;
    // Copied while the lock is still held, because GrabNow may replace m_image as soon as it is
    // free.
    image = m_image;
    return !image.isNull();
}

// Every request made until the grab is done is served by it: one that came while it ran gets a
// picture at most one grab old, and the GUI thread is not asked for a second grab at once.
void RtvGuiRequests::GrabNow()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_grabPosted = false;
        m_grabRunning = true;
    }
    QImage image;
    // The query and the grab run without the lock, so that new requests and Cancel are not held up
    // by a slow grab.
    const bool fullScreen = m_fullScreen && m_fullScreen();
    if (!RtvClientServer::GrabScreen(m_window, image, fullScreen))
        image = QImage();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_image = image;
        m_grabServed = m_grabTicket;
        m_grabRunning = false;
    }
    m_changed.notify_all();
}

bool RtvGuiRequests::PlaceCursor(int x, int y, int boundMs)
{
    if (OnGuiThread()) {
        QCursor::setPos(x, y);
        return true;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_cancelled)
        return false;
    const uint64_t ticket = ++m_cursorTicket;
    QMetaObject::invokeMethod(
        this, [this, x, y, ticket] { PlaceCursorNow(x, y, ticket); }, Qt::QueuedConnection);
    // A timeout ends only the wait; the queued move is still carried out when the GUI thread gets
    // to it.
    return m_changed.wait_for(lock, std::chrono::milliseconds(boundMs), [&] {
        return m_cancelled || m_cursorDone >= ticket;
    }) && !m_cancelled;
}

void RtvGuiRequests::PlaceCursorNow(int x, int y, uint64_t ticket)
{
    QCursor::setPos(x, y);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cursorDone = std::max(m_cursorDone, ticket);
    }
    m_changed.notify_all();
}

void RtvGuiRequests::Cancel()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Nothing here clears the flag again, so later requests from link tasks fail at once,
        // while calls on the GUI thread still work.
        m_cancelled = true;
    }
    m_changed.notify_all();
}
