#pragma once

#include "model/brivak_global.h"

#include <cstdint>

// The simulated calendar clock of a run, kept in the run record: its time for a tick value t
// (microseconds of run time) and an offset o is o + t + epoch - ref_ticks, in microseconds
// since 1970-01-01 00:00:00.
struct SIM_RTC_STRUCT
{
    int64_t epoch; // microseconds since 1970 at the reference instant
    float position[3]; // x, y, z as model code last set them
    int64_t ref_ticks; // tick value at which epoch was set
};

// Stateless helpers over one clock record, for model code. The record lives in the run record,
// which other threads may read, hence volatile. The calendar is the proleptic Gregorian one in
// both directions, before 1970 too; negative times break into ordinary fields.
class BRIVAK_EXPORT SimRTC
{
public:
    // Epoch of a freshly prepared run: 2024-09-02 07:22:16 UTC.
    static constexpr int64_t kResetEpoch = 1725261736000000;

    static void Reset(volatile SIM_RTC_STRUCT& rtc);
    // Sets the clock from calendar fields. A year from -99 to 99 means 2000 + year. Fields are
    // not validated: out-of-range days, hours and so on simply add up, months past 12 carry
    // into later years, months below 1 count as January.
    static void UpdateTime(volatile SIM_RTC_STRUCT& rtc, int64_t offset, int64_t ticks, int year,
        int month, int day, int hour, int minute, int second, int micro);
    static void UpdateTime(
        volatile SIM_RTC_STRUCT& rtc, int64_t offset, int64_t ticks, int64_t epochValue);
    static int64_t GetTimeSinceEpoch(
        const volatile SIM_RTC_STRUCT& rtc, int64_t offset, int64_t ticks);
    static void GetTime(const volatile SIM_RTC_STRUCT& rtc, int64_t offset, int64_t ticks,
        int& year, int& month, int& day, int& hour, int& minute, int& second, int& micro);
    // Writes "Y-M-DTh:m:s.ms" without leading zeros and returns the formatter's result. A buffer
    // of 27 bytes or less gets an empty string (nothing at all when size < 1) and 0.
    static int GetDateTimeString(
        const volatile SIM_RTC_STRUCT& rtc, int64_t offset, int64_t ticks, char* buffer, int size);
    static void UpdatePosition(volatile SIM_RTC_STRUCT& rtc, float x, float y, float z);
};
