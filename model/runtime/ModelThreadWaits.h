#pragma once

#include "model/brivak_global.h"

// The waiting setting of the runtime's threads. By default a thread that waits for a command,
// stops, pauses or holds a step back for real time rests: it sleeps on its command word and is
// woken by the next command, and a paced model thread sleeps until shortly before a step is due
// and spins only the rest. With pure spin set (for hard real-time use, with a core of its own)
// every such wait spins without sleeping, on the thread and on the side that commands it.
// QORV_MODEL_SPIN in the environment (1 spin, 0 rest) takes precedence over the value the
// application hands over from its settings.

extern "C" {
// Called by the application before Sim_Initialize; non-zero keeps the pure spin.
BRIVAK_EXPORT void Sim_SetModelThreadSpin(int spin);
}

// True when the runtime's waits spin instead of resting.
bool ModelThreadSpins();
