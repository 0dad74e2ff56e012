/*
 * Defines the process-wide run and thread records, zeroed at program start.
 */
#include "model/runtime/SimRunRecords.h"

GLOBAL_RUN_PARAM_STRUCT g_run_para {};
HELPER_THREAD_PARAM_STRUCT g_helper_thread_params[kHelperThreadCount] {};
MAIN_THREAD_PARAM_STRUCT g_th_param {};
