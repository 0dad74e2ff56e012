#include "platform/FinishRequest.h"

#include <QTimer>
#include <csignal>

namespace {

constexpr int kPollPeriodMs = 100;

volatile std::sig_atomic_t g_requested = 0;
bool g_installed = false;

// Only async-signal-safe work here: the flag, polled from the context's event loop.
void OnSignal(int)
{
    g_requested = 1;
}

void InstallHandlers()
{
    struct sigaction action
    {
    };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : { SIGTERM, SIGINT, SIGHUP })
        sigaction(signal, &action, nullptr);
}

} // namespace

namespace QorvPlatform {

void OnFinishRequest(QObject* context, std::function<void()> onRequest)
{
    if (g_installed)
        return;
    g_installed = true;
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, callback = std::move(onRequest)] {
        if (g_requested == 0)
            return;
        timer->stop(); // once
        callback();
    });
    timer->start(kPollPeriodMs);
    InstallHandlers();
}

bool FinishRequested()
{
    return g_requested != 0;
}

void RequestFinishForTests()
{
    OnSignal(0);
}

} // namespace QorvPlatform
