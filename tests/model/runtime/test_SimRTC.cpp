/*
 * Sets a simulated clock with UpdateTime, from calendar fields or from an epoch in microseconds,
 * and reads it back as an epoch, as fields and as text. A table from a data file drives both
 * directions of the conversion, while the remaining tests use single values for carries, extremes
 * and buffer sizes. The clock's state, position included, lives in the SIM_RTC_STRUCT handed to
 * each call, so a test can hold two clocks and compare them. ResetClock gives the tests their
 * starting state.
 */
#include "model/runtime/SimRTC.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct CalendarRow
{
    // Microseconds since 1970. The fields after it stand in the order of the table's columns,
    // which LoadCalendarTable reads one after another.
    int64_t epoch;
    int year, month, day, hour, minute, second, micro;
};

// Instants and their calendar fields as Python's datetime gives them (make_simrtc_table.py).
std::vector<CalendarRow> LoadCalendarTable()
{
    std::ifstream file(QORV_TEST_DATA_DIR "/model/runtime/simrtc_calendar.txt");
    std::vector<CalendarRow> rows;
    std::string text;
    while (std::getline(file, text)) {
        if (text.empty() || text[0] == '#')
            continue;
        std::istringstream in(text);
        CalendarRow r {};
        in >> r.epoch >> r.year >> r.month >> r.day >> r.hour >> r.minute >> r.second >> r.micro;
        rows.push_back(r);
    }
    return rows;
}

SIM_RTC_STRUCT ResetClock()
{
    SIM_RTC_STRUCT rtc {};
    SimRTC::Reset(rtc);
    return rtc;
}

TEST(SimRTC, calendarFieldsGiveThePythonEpoch)
{
    const auto rows = LoadCalendarTable();
    // A file that cannot be opened gives no rows, and the loop below would then pass without
    // comparing anything.
    ASSERT_GT(rows.size(), 600u);
    SIM_RTC_STRUCT rtc = ResetClock();
    for (const CalendarRow& r : rows) {
        // Offset and ticks are 0 here and in the read, so no time passes between them and the
        // epoch must match to the microsecond. Each call replaces the instant of the row before.
        SimRTC::UpdateTime(rtc, 0, 0, r.year, r.month, r.day, r.hour, r.minute, r.second, r.micro);
        EXPECT_EQ(SimRTC::GetTimeSinceEpoch(rtc, 0, 0), r.epoch)
            << r.year << "-" << r.month << "-" << r.day;
    }
}

TEST(SimRTC, epochBreaksIntoThePythonFields)
{
    SIM_RTC_STRUCT rtc = ResetClock();
    for (const CalendarRow& r : LoadCalendarTable()) {
        SimRTC::UpdateTime(rtc, 0, 0, r.epoch);
        int y, mo, d, h, mi, s, us;
        SimRTC::GetTime(rtc, 0, 0, y, mo, d, h, mi, s, us);
        EXPECT_EQ((std::vector<int> { y, mo, d, h, mi, s, us }),
            (std::vector<int> { r.year, r.month, r.day, r.hour, r.minute, r.second, r.micro }))
            << "epoch " << r.epoch;
    }
}

TEST(SimRTC, resetReadsTheFixedInstant)
{
    SIM_RTC_STRUCT rtc {};
    // Leftovers that Reset has to clear: the position is read back below, and a remaining tick
    // reference would shift the epoch.
    rtc.position[1] = 4.0f;
    rtc.ref_ticks = 99;
    SimRTC::Reset(rtc);
    EXPECT_EQ(SimRTC::GetTimeSinceEpoch(rtc, 0, 0), 1725261736000000);
    int y, mo, d, h, mi, s, us;
    SimRTC::GetTime(rtc, 0, 0, y, mo, d, h, mi, s, us);
    EXPECT_EQ((std::vector<int> { y, mo, d, h, mi, s, us }),
        (std::vector<int> { 2024, 9, 2, 7, 22, 16, 0 }));
    EXPECT_EQ(rtc.position[1], 0.0f);
    char text[40];
    SimRTC::GetDateTimeString(rtc, 0, 0, text, sizeof text);
    EXPECT_STREQ(text, "2024-9-2T7:22:16.0");
}

TEST(SimRTC, clockAdvancesWithTicksAndOffsetFromTheReference)
{
    SIM_RTC_STRUCT rtc = ResetClock();
    // Offset 1000, ticks 5000000 and epoch 2000000: the offset given here counts towards the time
    // set, so at tick 5000000 with offset 0 the clock reads 2001000.
    SimRTC::UpdateTime(rtc, 1000, 5000000, 2000000);
    // Offset plus ticks since the reference, on top of the epoch set.
    EXPECT_EQ(SimRTC::GetTimeSinceEpoch(rtc, 7, 6000000), 7 + 6000000 + 2001000 - 5000000);
    char text[40];
    // 1500 ticks after the reference the clock stands at 2002500, which is 2 s and 2500 us. The
    // text ends in whole milliseconds without padding, so the fraction is "2" and the last 500 us
    // are not shown.
    SimRTC::GetDateTimeString(rtc, 0, 5000000 + 1500, text, sizeof text);
    EXPECT_STREQ(text, "1970-1-1T0:0:2.2");
}

TEST(SimRTC, twoDigitYearsMeanThisCenturyAndLeapDayIsFollowedByMarch)
{
    SIM_RTC_STRUCT shortYear = ResetClock();
    SIM_RTC_STRUCT fullYear = ResetClock();
    SimRTC::UpdateTime(shortYear, 0, 0, 24, 2, 29, 0, 0, 0, 0);
    SimRTC::UpdateTime(fullYear, 0, 0, 2024, 2, 29, 0, 0, 0, 0);
    EXPECT_EQ(
        SimRTC::GetTimeSinceEpoch(shortYear, 0, 0), SimRTC::GetTimeSinceEpoch(fullYear, 0, 0));
    int y, mo, d, h, mi, s, us;
    SimRTC::GetTime(fullYear, 0, 0, y, mo, d, h, mi, s, us);
    EXPECT_EQ((std::vector<int> { y, mo, d }), (std::vector<int> { 2024, 2, 29 }));
    // The offset alone moves the clock by one day, 86400 s in microseconds.
    SimRTC::GetTime(fullYear, 86400000000, 0, y, mo, d, h, mi, s, us);
    EXPECT_EQ((std::vector<int> { y, mo, d }), (std::vector<int> { 2024, 3, 1 }));
}

TEST(SimRTC, outOfRangeFieldsAddUp)
{
    SIM_RTC_STRUCT given = ResetClock();
    SIM_RTC_STRUCT normal = ResetClock();
    // Month 14 of 2023 is February 2024, and its day 31 is March 2, as that February has 29 days.
    // Hour 25 makes it March 3, 1:00, minute 61 gives 2:01, second 61 gives 2:02:01, and 1500000
    // us bring it to 2:02:02.5.
    SimRTC::UpdateTime(given, 0, 0, 2023, 14, 31, 25, 61, 61, 1500000);
    SimRTC::UpdateTime(normal, 0, 0, 2024, 3, 3, 2, 2, 2, 500000);
    EXPECT_EQ(SimRTC::GetTimeSinceEpoch(given, 0, 0), SimRTC::GetTimeSinceEpoch(normal, 0, 0));
    // Months below 1 add no months, as January does.
    SimRTC::UpdateTime(given, 0, 0, 2024, 0, 1, 0, 0, 0, 0);
    SimRTC::UpdateTime(normal, 0, 0, 2024, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(SimRTC::GetTimeSinceEpoch(given, 0, 0), SimRTC::GetTimeSinceEpoch(normal, 0, 0));
}

TEST(SimRTC, extremeValuesNeitherHangNorBreakIntoNegativeFields)
{
    SIM_RTC_STRUCT rtc = ResetClock();
    // Nothing is compared after this call; it only has to return, which a loop stepping through
    // the years or months one by one might not do in reasonable time.
    SimRTC::UpdateTime(
        rtc, INT64_MAX, INT64_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    for (int64_t epoch : { INT64_MIN, int64_t(-1), INT64_MAX }) {
        SimRTC::UpdateTime(rtc, 0, 0, epoch);
        int y, mo, d, h, mi, s, us;
        SimRTC::GetTime(rtc, 0, 0, y, mo, d, h, mi, s, us);
        EXPECT_TRUE(mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0
            && mi < 60 && s >= 0 && s < 60 && us >= 0 && us < 1000000)
            << epoch;
        char text[40];
        EXPECT_GT(SimRTC::GetDateTimeString(rtc, 0, 0, text, sizeof text), 0);
        EXPECT_LT(std::strlen(text), sizeof text);
    }
}

struct StringCase
{
    int size;
    int expectedResult;
    const char* expectedText;
};

std::ostream& operator<<(std::ostream& out, const StringCase& c)
{
    return out << "size" << c.size;
}

class SimRTCString : public ::testing::TestWithParam<StringCase>
{
};

TEST_P(SimRTCString, writesOnlyWithinTheGivenSize)
{
    const StringCase c = GetParam();
    SIM_RTC_STRUCT rtc = ResetClock();
    char buffer[64];
    // The fill shows which bytes were written. It holds no terminator, so strlen may be used on
    // the buffer only after a call that wrote one.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(SimRTC::GetDateTimeString(rtc, 0, 0, buffer, c.size), c.expectedResult);
    if (c.expectedText)
        EXPECT_STREQ(buffer, c.expectedText);
    // Sizes below 1 must leave even the first byte alone. From 1 on, the terminator counts as
    // written, so an empty result still accounts for one byte.
    const int written = c.size < 1 ? 0 : int(std::strlen(buffer)) + 1;
    for (int i = written; i < int(sizeof buffer); ++i)
        ASSERT_EQ(buffer[i], 'x') << "byte " << i << " written";
}

// The text needs 19 bytes with its terminator, yet 27 still gives an empty string and 28 is
// accepted: the limit is a fixed minimum size, not the length of this text. A null text skips the
// comparison, since nothing was written.
INSTANTIATE_TEST_SUITE_P(Sizes, SimRTCString,
    ::testing::Values(StringCase { -1, 0, nullptr }, StringCase { 0, 0, nullptr },
        StringCase { 1, 0, "" }, StringCase { 27, 0, "" },
        StringCase { 28, 18, "2024-9-2T7:22:16.0" }));

TEST(SimRTC, positionKeepsTheLastValues)
{
    SIM_RTC_STRUCT rtc = ResetClock();
    SimRTC::UpdatePosition(rtc, 1.5f, -2.0f, 3.25f);
    EXPECT_EQ(rtc.position[0], 1.5f);
    EXPECT_EQ(rtc.position[1], -2.0f);
    EXPECT_EQ(rtc.position[2], 3.25f);
}

} // namespace
