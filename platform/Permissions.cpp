#include "platform/Permissions.h"

#include <atomic>

namespace QorvPlatform {

namespace {
std::atomic<bool> g_granted { true };
}

bool CheckPermission(const QString&)
{
    return g_granted.load(std::memory_order_acquire);
}

bool RequestPermission(const QString& name, int)
{
    // The desktop has no user to ask: the answer is the current one.
    return CheckPermission(name);
}

void SetPermissionAnswerForTests(bool granted)
{
    g_granted.store(granted, std::memory_order_release);
}

} // namespace QorvPlatform
