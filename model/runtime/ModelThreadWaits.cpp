/*
 * Decides whether the runtime's waits spin or rest. Each query reads the environment afresh, but
 * the model loop and the helper thread ask once as they start, so a later change reaches only
 * threads started after it.
 */
#include "model/runtime/ModelThreadWaits.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool> g_settingSpins { false };

// -1 when the variable is unset or names neither 0 nor 1.
int SpinFromEnvironment()
{
    const char* text = std::getenv("QORV_MODEL_SPIN");
    if (!text)
        return -1;
    // The text must match exactly: "01" or "yes" gives -1 and leaves the stored setting in charge.
    if (std::strcmp(text, "1") == 0)
        return 1;
    if (std::strcmp(text, "0") == 0)
        return 0;
    return -1;
}

} // namespace

void Sim_SetModelThreadSpin(int spin)
{
    g_settingSpins.store(spin != 0, std::memory_order_relaxed);
}

bool ModelThreadSpins()
{
    const int fromEnvironment = SpinFromEnvironment();
    return fromEnvironment >= 0 ? fromEnvironment == 1
                                : g_settingSpins.load(std::memory_order_relaxed);
}
