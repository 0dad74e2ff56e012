#pragma once

#include "model/brivak_global.h"
#include "model/root/RootSignalClass.h"
#include "model/runtime/CThread.h"
#include "model/runtime/SimRunRecords.h"

// Body of the model thread: prepares a run, waits for run or exit, steps the root model paced
// against the application's run clock, and after each stop ends the run and prepares the next.
// The user data is the MAIN_THREAD_PARAM_STRUCT filled by Sim_Initialize. Returns 0 on exit.
int MainThreadFunction(CTHREAD_PARAM* param);

// The one root model object, driven by the model thread.
extern RootSignalClass g_rootsig_obj;

// The model thread object, steered by the Sim_ control calls on the GUI thread.
extern CThread g_main_thread;

// Helper threads that generated model code may start; the blank model starts none.
extern "C" BRIVAK_EXPORT CThread g_helper_threads[kHelperThreadCount];
