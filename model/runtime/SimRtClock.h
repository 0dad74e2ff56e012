#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// The run's real-time tick clock: microseconds since the last reset, paused time excluded.
// Called only on the model thread (and by model code on it).

// Start and pause-start := now; no paused time; not in a pause.
BRIVAK_EXPORT void Sim_RtClkTicksReset();
// While pausing, returns `previous` unchanged and remembers when the pause began; the first
// call after a pause drops the whole pause from the count.
BRIVAK_EXPORT uint64_t Sim_RtClkTicks(uint64_t previous, bool pausing);
