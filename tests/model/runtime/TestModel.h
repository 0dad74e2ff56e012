#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// A small generated model for the runtime tests, in place of the blank root: it counts its
// phases, offers one control variable and asks for a pause or a stop after a chosen step, as
// model code may. Counters are written on the model thread and read by the test thread.
namespace TestModel {

constexpr unsigned kControlId = 7; // the one id with a variable behind it
constexpr int kControlInstance = 0;

extern std::atomic<int> g_initializeCalls;
extern std::atomic<int> g_preRunCalls;
extern std::atomic<int> g_runCalls;
extern std::atomic<int> g_plotStepCalls;
extern std::atomic<int> g_postRunCalls;
extern std::atomic<int> g_pauseAfterStep; // Run sets the pause request at this step (0 never)
extern std::atomic<int> g_stopAfterStep; // Run sets the stop byte at this step (0 never)
extern std::vector<int> g_preRunCounts; // the root's pre-run counter seen by each PreRun
alignas(8) extern unsigned char g_control[16];
extern void* g_plotTarget;
extern int g_plotKind;

// Back to a fresh model; only while no model thread runs.
void Reset();

} // namespace TestModel
