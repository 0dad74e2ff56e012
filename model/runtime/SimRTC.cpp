/*
 * Keeps a calendar clock as a reference pair, an epoch in microseconds and the tick value at which
 * it was set. Setting the clock turns calendar fields into a day count and then microseconds;
 * reading adds the ticks passed since the reference and breaks the sum into fields again. Nothing
 * advances the record by itself: the caller supplies the current ticks on each call.
 */
#include "model/runtime/SimRTC.h"

#include <cstdio>

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;
constexpr int64_t kSecondsPerDay = 86400;

// Model code hands in arbitrary values; sums wrap instead of overflowing into undefined
// behaviour.
int64_t WrappingSum(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) + uint64_t(b));
}

int64_t WrappingProduct(int64_t a, int64_t b)
{
    return int64_t(uint64_t(a) * uint64_t(b));
}

// Division and remainder rounding toward minus infinity, so a time before 1970 breaks into
// fields in their usual ranges.
int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    // C++ division truncates toward zero, so an inexact quotient of operands with unlike signs is
    // one too high: -1 / 86400 gives 0 and becomes -1, the day before 1970-01-01.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t FloorMod(int64_t a, int64_t b)
{
    const int64_t r = a % b;
    return (r != 0 && (r < 0) != (b < 0)) ? r + b : r;
}

int64_t ClockTime(const volatile SIM_RTC_STRUCT& rtc, int64_t offset, int64_t ticks)
{
    // With ref_ticks 500 and ticks 1500 the clock reads 1000 microseconds past epoch plus offset.
    // Unsigned arithmetic lets the sum wrap.
    return int64_t(
        uint64_t(offset) + uint64_t(ticks) + uint64_t(rtc.epoch) - uint64_t(rtc.ref_ticks));
}

// Days from 1970-01-01 to the given date, and back (month 1 to 12).
int64_t DaysFromCivil(int64_t year, int month, int day)
{
    // Shift the year to start in March so that the leap day falls at its end.
    year -= month <= 2 ? 1 : 0;
    const int64_t era = FloorDiv(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before month m: 0,
    // 31, 61, 92 and so on.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 2024-09-02: era 5, day of era 8951, result 19968.
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, int& month, int& day)
{
    days += 719468;
    const int64_t era = FloorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    // Takes out the leap days passed so far so that dividing by 365 is exact at year ends; the
    // last day of an era, 146096, still gives year 399.
    const int64_t yearOfEra
        = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

} // namespace

void SimRTC::Reset(volatile SIM_RTC_STRUCT& rtc)
{
    rtc.epoch = kResetEpoch;
    rtc.ref_ticks = 0;
    UpdatePosition(rtc, 0.0f, 0.0f, 0.0f);
}

void SimRTC::UpdateTime(volatile SIM_RTC_STRUCT& rtc, int64_t offset, int64_t ticks, int year,
    int month, int day, int hour, int minute, int second, int micro)
{
    int64_t fullYear = (year >= -99 && year <= 99) ? 2000 + year : year;
    // Month 14 gives index 13, which becomes February of the next year.
    int64_t monthIndex = month < 1 ? 0 : int64_t(month) - 1;
    fullYear += monthIndex / 12;
    const int64_t days = DaysFromCivil(fullYear, int(monthIndex % 12) + 1, 1);

    // The day is added to the first of the month, so January 32 becomes February 1 and day 0 the
    // last day of the month before.
    int64_t seconds = WrappingProduct(WrappingSum(days, int64_t(day) - 1), kSecondsPerDay);
    seconds = WrappingSum(seconds, int64_t(hour) * 3600 + int64_t(minute) * 60 + second);
    const int64_t micros = WrappingProduct(seconds, kMicrosPerSecond);
    rtc.epoch = WrappingSum(WrappingSum(micros, offset), micro);
    rtc.ref_ticks = ticks;
}

void SimRTC::UpdateTime(
    volatile SIM_RTC_STRUCT& rtc, int64_t offset, int64_t ticks, int64_t epochValue)
{
    rtc.epoch = WrappingSum(offset, epochValue);
    rtc.ref_ticks = ticks;
}

int64_t SimRTC::GetTimeSinceEpoch(const volatile SIM_RTC_STRUCT& rtc, int64_t offset, int64_t ticks)
{
    return ClockTime(rtc, offset, ticks);
}

void SimRTC::GetTime(const volatile SIM_RTC_STRUCT& rtc, int64_t offset, int64_t ticks, int& year,
    int& month, int& day, int& hour, int& minute, int& second, int& micro)
{
    const int64_t time = ClockTime(rtc, offset, ticks);
    // The floor forms keep fields in range before 1970: time -1 gives micro 999999 and second -1,
    // hence 23:59:59 on 1969-12-31.
    micro = int(FloorMod(time, kMicrosPerSecond));
    const int64_t seconds = FloorDiv(time, kMicrosPerSecond);
    const int64_t secondOfDay = FloorMod(seconds, kSecondsPerDay);
    hour = int(secondOfDay / 3600);
    minute = int(secondOfDay / 60 % 60);
    second = int(secondOfDay % 60);
    int64_t fullYear = 0;
    CivilFromDays(FloorDiv(seconds, kSecondsPerDay), fullYear, month, day);
    year = int(fullYear);
}

int SimRTC::GetDateTimeString(
    const volatile SIM_RTC_STRUCT& rtc, int64_t offset, int64_t ticks, char* buffer, int size)
{
    if (!buffer || size < 1)
        return 0;
    // The longest text, with a signed six-digit year, takes 26 characters and the NUL, so larger
    // buffers never truncate it.
    if (size <= 27) {
        buffer[0] = '\0';
        return 0;
    }
    int year, month, day, hour, minute, second, micro;
    GetTime(rtc, offset, ticks, year, month, day, hour, minute, second, micro);
    // The last field is a count of milliseconds, not a decimal fraction: 7000 microseconds print
    // as ".7".
    return std::snprintf(buffer, size_t(size), "%d-%d-%dT%d:%d:%d.%d", year, month, day, hour,
        minute, second, micro / 1000);
}

void SimRTC::UpdatePosition(volatile SIM_RTC_STRUCT& rtc, float x, float y, float z)
{
    rtc.position[0] = x;
    rtc.position[1] = y;
    rtc.position[2] = z;
}
