#pragma once

#include "model/brivak_global.h"
#include "model/runtime/CThread.h"

// Body of a model helper thread, started by generated model code on one of g_helper_threads
// with a HELPER_THREAD_PARAM_STRUCT as user data. It mirrors the commands run, pause and stop
// into its state, ends on exit, and in every state runs the root's task whenever the job flag
// is 1. Returns 0.
BRIVAK_EXPORT int HelperThreadFunction(CTHREAD_PARAM* param);
