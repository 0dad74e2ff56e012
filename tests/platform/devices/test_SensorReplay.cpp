// The sensor replay's file and setting: readings by sensor and time, a loop, and every line that
// cannot be read named with its line.
#include "platform/devices/SensorReplay.h"

#include <gtest/gtest.h>

namespace {

using QorvPlatform::SensorReplay;

// Gives the three values a sensor reads at a time, or an empty vector when it has no reading. The
// -1 fill makes a value that ValueAt left unset differ from the 0 expected for values a line
// lacks.
std::vector<float> At(const SensorReplay& replay, int sensor, int64_t ms)
{
    float values[3] = { -1, -1, -1 };
    if (!replay.ValueAt(sensor, ms, values))
        return {};
    return { values[0], values[1], values[2] };
}

TEST(SensorReplay, fileGivesEachSensorItsReadingsInTimeOrder)
{
    QStringList errors;
    // The compass lines stand in reverse time order and must be sorted; tabs, a carriage return, a
    // trailing comment and an empty line must not disturb the reading.
    const SensorReplay replay = SensorReplay::FromFile("# the example\n"
                                                       "0    accelerometer 0.5 -1 9.81\n"
                                                       "1000 accelerometer 0.25 0 9.75 # later\n"
                                                       "\t500\tcompass\t90\r\n"
                                                       "100  compass 45\n"
                                                       "\n",
        &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_EQ(At(replay, 0, 0), (std::vector<float> { 0.5f, -1.0f, 9.81f }));
    // A reading holds until the next one's time is reached, without interpolation, and the last
    // one holds from then on.
    EXPECT_EQ(At(replay, 0, 999), (std::vector<float> { 0.5f, -1.0f, 9.81f }));
    EXPECT_EQ(At(replay, 0, 1000), (std::vector<float> { 0.25f, 0.0f, 9.75f }));
    EXPECT_EQ(At(replay, 0, 99999), (std::vector<float> { 0.25f, 0.0f, 9.75f }));
    // Before its first line a sensor reads that line; values a line lacks are 0.
    EXPECT_EQ(At(replay, 6, 0), (std::vector<float> { 45.0f, 0.0f, 0.0f }));
    EXPECT_EQ(At(replay, 6, 600), (std::vector<float> { 90.0f, 0.0f, 0.0f }));
    EXPECT_FALSE(replay.Has(1));
    EXPECT_EQ(At(replay, 1, 0), std::vector<float> {});
    // -1 is also what SensorByName gives for an unknown name, so Has must answer it instead of
    // using it as an index.
    EXPECT_FALSE(replay.Has(-1));
    EXPECT_FALSE(replay.Has(12));
}

TEST(SensorReplay, loopStartsTheReplayAgain)
{
    const SensorReplay replay
        = SensorReplay::FromFile("loop 1000\n0 temperature 20\n500 temperature 21\n");
    EXPECT_EQ(replay.LoopMs(), 1000);
    // Times wrap at 1000: 1499 reads as 499, still before the second line, 1500 as 500, and 2000
    // as 0. Without the loop the last would stay at 21.
    EXPECT_EQ(At(replay, 10, 1499)[0], 20.0f);
    EXPECT_EQ(At(replay, 10, 1500)[0], 21.0f);
    EXPECT_EQ(At(replay, 10, 2000)[0], 20.0f);
}

TEST(SensorReplay, linesThatCannotBeReadAreLeftOutAndNamed)
{
    QStringList errors;
    // Only the first and last lines are good. 1e39 is finite as a double but exceeds the float
    // range, about 3.4e38, so it is refused like nan.
    const SensorReplay replay = SensorReplay::FromFile("0 light 300\n"
                                                       "x light 1\n"
                                                       "-5 light 1\n"
                                                       "0 lamp 1\n"
                                                       "0 light\n"
                                                       "0 light 1 2 3 4\n"
                                                       "0 light 1,5\n"
                                                       "0 light nan\n"
                                                       "0 light 1e39\n"
                                                       "loop soon\n"
                                                       "10 light 400\n",
        &errors);
    EXPECT_EQ(errors,
        QStringList({ "line 2: the time is not a whole number of milliseconds",
            "line 3: the time is not a whole number of milliseconds", "line 4: no sensor \"lamp\"",
            "line 5: \"TIME_MS SENSOR VALUE...\" expected", "line 6: 4 values, 1 to 3 expected",
            "line 7: \"1,5\" is not a finite number", "line 8: \"nan\" is not a finite number",
            "line 9: \"1e39\" is not a finite number",
            "line 10: the loop time is not a whole number of milliseconds" }));
    // The good line after all the bad ones is still taken, so an error skips its own line and does
    // not end the reading.
    EXPECT_EQ(replay.Readings(5).size(), 2u);
}

TEST(SensorReplay, manyBadLinesAreCountedAfterTheFirstTen)
{
    QStringList errors;
    SensorReplay::FromFile(QByteArray("bad\n").repeated(25), &errors);
    // Ten of the 25 errors are named, and one closing entry counts the other 15.
    ASSERT_EQ(errors.size(), SensorReplay::kMaxErrors + 1);
    EXPECT_EQ(errors.last(), "15 more");
}

TEST(SensorReplay, tooLargeAFileIsRefused)
{
    QStringList errors;
    // One byte over the limit, and nothing but spaces: the content itself gives no error, so the
    // single one expected must come from the size.
    const SensorReplay replay
        = SensorReplay::FromFile(QByteArray(SensorReplay::kMaxBytes + 1, ' '), &errors);
    EXPECT_TRUE(replay.IsEmpty());
    EXPECT_EQ(errors.size(), 1);
}

TEST(SensorReplay, settingGivesFixedReadings)
{
    QStringList errors;
    // Empty items are skipped without an error but still counted, which makes pressure item 4. The
    // unknown lamp and the compass without a value give the other two errors.
    const SensorReplay replay = SensorReplay::FromSetting(
        "accelerometer=0.1, 0.2 ,9.8; humidity = 55 ;;pressure=x;lamp=1;compass", &errors);
    EXPECT_EQ(At(replay, 0, 12345), (std::vector<float> { 0.1f, 0.2f, 9.8f }));
    EXPECT_EQ(At(replay, 11, 0), (std::vector<float> { 55.0f, 0.0f, 0.0f }));
    EXPECT_FALSE(replay.Has(9));
    EXPECT_EQ(errors.size(), 3);
    EXPECT_EQ(errors[0], "item 4: \"x\" is not a finite number");
}

TEST(SensorReplay, namesFollowTheSlots)
{
    // The slot numbers the tests above pass to ValueAt, Has and Readings. Names match by exact
    // case.
    EXPECT_EQ(SensorReplay::SensorByName("accelerometer"), 0);
    EXPECT_EQ(SensorReplay::SensorByName("ambientlight"), 4);
    EXPECT_EQ(SensorReplay::SensorByName("humidity"), 11);
    EXPECT_EQ(SensorReplay::SensorByName("Humidity"), -1);
}

} // namespace
