#include "app/bridge/BridgeContext.h"

#include <atomic>

namespace {

std::atomic<BridgeContext*> g_context { nullptr };

} // namespace

namespace BridgeContextSlot {

void Attach(BridgeContext* context)
{
    g_context.store(context, std::memory_order_release);
}

void Detach(BridgeContext* context)
{
    BridgeContext* expected = context;
    g_context.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

BridgeContext* Current()
{
    return g_context.load(std::memory_order_acquire);
}

} // namespace BridgeContextSlot
