#include "io/QueltMessages.h"

#include <atomic>

namespace {
std::atomic<SimDisplayMsgFunc> g_queltDisplayMsg { nullptr };
}

extern "C" void Quelt_SetSimDisplayMsgCallBack(SimDisplayMsgFunc callback)
{
    g_queltDisplayMsg.store(callback, std::memory_order_release);
}

namespace QueltMessages {

void Display(const QString& text, int level, bool suppressRepeat)
{
    const SimDisplayMsgFunc handler = g_queltDisplayMsg.load(std::memory_order_acquire);
    if (!handler)
        return;
    const QByteArray latin1 = text.toLatin1();
    handler(latin1.constData(), level, 0, suppressRepeat ? 1 : 0);
}

bool HasHandler()
{
    return g_queltDisplayMsg.load(std::memory_order_acquire) != nullptr;
}

} // namespace QueltMessages
