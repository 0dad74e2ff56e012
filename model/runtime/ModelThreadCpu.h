#pragma once

#include "model/brivak_global.h"

// The pacing setting: the one CPU the model thread is pinned to, so that its spinning loop
// has a core of its own. QORV_MODEL_CPU in the environment (a CPU number) takes precedence
// over the value the application hands over from its settings; -1 (the default) pins nothing.
// When a CPU is chosen, Sim_Initialize also takes it out of the calling (GUI) thread's mask.

extern "C" {
// Called by the application before Sim_Initialize; a value outside 0..1023 means none.
BRIVAK_EXPORT void Sim_SetModelThreadCpu(int cpu);
}

// The CPU for the model thread, -1 for none.
int ModelThreadCpu();
