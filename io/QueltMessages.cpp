/*
 * Keeps the message handler in one atomic word: the release store in the setter pairs with the
 * acquire loads in Display and HasHandler.
 */
#include "io/QueltMessages.h"

static_assert(sizeof(std::atomic<SimDisplayMsgFunc>) == sizeof(SimDisplayMsgFunc)
        && std::atomic<SimDisplayMsgFunc>::is_always_lock_free,
    "the exported handler word must stay one plain pointer");

std::atomic<SimDisplayMsgFunc> Quelt_DisplayMsg { nullptr };

extern "C" void Quelt_SetSimDisplayMsgCallBack(SimDisplayMsgFunc callback)
{
    Quelt_DisplayMsg.store(callback, std::memory_order_release);
}

namespace QueltMessages {

void Display(const QString& text, int level, bool suppressRepeat)
{
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // replaces the handler meanwhile.
    const SimDisplayMsgFunc handler = Quelt_DisplayMsg.load(std::memory_order_acquire);
    if (!handler)
        return;
    const QByteArray latin1 = text.toLatin1();
    handler(latin1.constData(), level, 0, suppressRepeat ? 1 : 0);
}

bool HasHandler()
{
    return Quelt_DisplayMsg.load(std::memory_order_acquire) != nullptr;
}

} // namespace QueltMessages
