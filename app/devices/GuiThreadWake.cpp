#include "app/devices/GuiThreadWake.h"

#include <QSocketNotifier>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

GuiThreadWake::GuiThreadWake(std::function<void()> handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { Run(); });
}

GuiThreadWake::~GuiThreadWake()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

void GuiThreadWake::Wake()
{
    if (m_fd < 0 || m_due.exchange(true, std::memory_order_acq_rel))
        return;
    const uint64_t one = 1;
    // Never blocks: the counter cannot reach its limit with one write per run of the handler.
    [[maybe_unused]] const ssize_t written = ::write(m_fd, &one, sizeof one);
}

void GuiThreadWake::Run()
{
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(m_fd, &count, sizeof count);
    // Cleared before the handler reads the caller's atomics, so a Wake() during the handler runs
    // it again; the exchange also orders what the last Wake() published before the reads.
    m_due.exchange(false, std::memory_order_acq_rel);
    if (m_handler)
        m_handler();
}
