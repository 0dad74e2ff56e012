#pragma once

#include <QString>
#include <cstdint>

// The texts of the status bar's run display, from the model time, the end time and the run
// clock (all in ns). Pure functions.

// "Running: " or "Paused: ", model time in s with 3 decimals, "(end time with 1 decimal)" when
// there is an end time, "/", run clock in s with 3 decimals, " sec". A model time below 0 (before
// the first step) shows as 0.
QString RunStatusText(bool running, int64_t modelTimeNs, uint64_t endTimeNs, uint64_t runClockNs);

// The progress bar value: 2 plus the whole percentage of the end time reached (2 without an end
// time), never above 100.
int RunProgress(int64_t modelTimeNs, uint64_t endTimeNs);
