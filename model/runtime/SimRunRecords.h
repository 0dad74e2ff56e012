#pragma once

#include "model/brivak_global.h"
#include "model/runtime/SimRTC.h"

#include <atomic>
#include <cstdint>

class RootSignalClass;

// The run record of the one model of the process. Written by the model thread and handed
// read-only to every root-model phase; model code may set pause_req and stop. The fields that
// other threads read while a run goes on (model time, ticks, the three flags) are atomics of
// the plain field's size, so the layout is that of the plain record.
struct GLOBAL_RUN_PARAM_STRUCT
{
    uint64_t end_time; // copied once from the thread parameters; not used
    std::atomic<uint64_t> model_time; // 10-microsecond units; 0 at each preparation
    uint64_t prev_model_time; // model time before the last step
    uint64_t plot_accum; // units since the last plot step
    uint64_t time_step; // copied once; not used by the loop
    uint64_t plot_step; // copied once; seeds the plot accumulator
    uint64_t plot_points; // copied once; not used by the loop
    std::atomic<uint64_t> rt_ticks; // microseconds of real run time, paused time excluded
    SIM_RTC_STRUCT rtc; // simulated calendar clock, reset at each preparation
    std::atomic<uint8_t> pause_req; // model code asks for a pause after the current step
    std::atomic<uint8_t> stop; // set on stop or exit; model code may set it to end the run
    std::atomic<uint8_t> paused; // 1 while the run is paused
    uint32_t prep_word; // 1 after each preparation
};

// What Sim_Initialize hands the model thread; times in the unit the application chose.
struct MAIN_THREAD_PARAM_STRUCT
{
    uint64_t end_time;
    uint64_t time_step;
    uint64_t plot_step;
    uint64_t plot_points;
    double rt_factor; // model time per real time; |factor| < 1e-8 turns pacing off
};

// One helper thread's job slot. Model code fills the task index and then sets job to 1; the
// helper runs the root's task and clears job (release/acquire on job hands the index over).
struct HELPER_THREAD_PARAM_STRUCT
{
    int32_t task_index; // entry of the root's helper task table, -1 none
    int32_t reserved_index; // -1; belongs to generated model code
    intptr_t reserved_value; // 0; belongs to generated model code
    GLOBAL_RUN_PARAM_STRUCT* run;
    RootSignalClass* root;
    std::atomic<int32_t> job; // 1: run the task; any other non-zero value is dropped
};

// Handed to the root's Initialize; the loop passes every field zero.
struct BLOCK_CONSTRUCTOR_PARAM_STRUCT
{
    void* data;
    int32_t value0;
    int32_t value1; // copied into the root by Initialize
    int32_t value2;
};

constexpr int kHelperThreadCount = 1;

extern "C" {
BRIVAK_EXPORT extern GLOBAL_RUN_PARAM_STRUCT g_run_para;
BRIVAK_EXPORT extern HELPER_THREAD_PARAM_STRUCT g_helper_thread_params[kHelperThreadCount];
}

// Filled by Sim_Initialize before the model thread starts; read by the model thread only.
extern MAIN_THREAD_PARAM_STRUCT g_th_param;
