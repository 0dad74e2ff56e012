#pragma once

#include <QObject>
#include <atomic>
#include <functional>

class QSocketNotifier;

// Lets the model thread have work done on the GUI thread without waiting, locking or allocating:
// Wake() marks the handler due and, when it was not due yet, writes to an event counter
// (eventfd) that the GUI thread's event loop watches; the handler then runs once on the GUI
// thread for every run of Wake() calls. What the handler is to do travels in atomics of the
// caller's own, stored before Wake().
//
// Threads: made, run and deleted on the GUI thread; Wake() from any thread. When the counter
// cannot be had (no descriptors left) Wake() does nothing and Available() is false.
class GuiThreadWake : public QObject
{
public:
    explicit GuiThreadWake(std::function<void()> handler, QObject* parent = nullptr);
    ~GuiThreadWake() override;

    GuiThreadWake(const GuiThreadWake&) = delete;
    GuiThreadWake& operator=(const GuiThreadWake&) = delete;

    bool Available() const { return m_fd >= 0; }
    // Any thread.
    void Wake();

private:
    void Run();

    std::function<void()> m_handler;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::atomic<bool> m_due { false };
};
