/*
 * Drives a speech schedule tick by tick with made-up times and an engine that only notes its
 * calls. Each test passes Tick a snapshot built by Asked, then compares the noted calls as text.
 * Reading the calls also empties them, so each comparison covers just what happened since the one
 * before. The engine counts as speaking from Say until Stop, or until the test clears m_speaking.
 */
#include "app/devices/speech/logic/SpeechSchedule.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace {

// An engine whose speech lasts until the test ends it; every call noted.
class NotedEngine : public SpeechEngineCalls
{
public:
    bool Speaking() const override { return m_speaking; }
    void Say(const QString& text) override
    {
        m_calls << "say " + text;
        m_speaking = true;
    }
    void Stop() override
    {
        m_calls << "stop";
        m_speaking = false;
    }
    // The default number format drops trailing zeros, so the expected lines read "volume 0" and
    // "rate 1", not "volume 0.00".
    void SetVolume(double v) override { m_calls << QString("volume %1").arg(v); }
    void SetRate(double r) override { m_calls << QString("rate %1").arg(r); }
    void SetPitch(double p) override { m_calls << QString("pitch %1").arg(p); }

    // The calls since the last look, one a line.
    std::string Calls()
    {
        const std::string text = m_calls.join("\n").toStdString();
        m_calls.clear();
        return text;
    }
    bool m_speaking = false;

private:
    QStringList m_calls;
};

// The default settings 0, 50, 50 draw no setting call from a new schedule, so tests that leave
// them out see only say and stop.
SpeechRequest::Snapshot Asked(
    const QString& text, int volume = 0, int rate = 50, int pitch = 50, bool stop = false)
{
    SpeechRequest::Snapshot request;
    request.values = { volume, rate, pitch };
    request.text = text;
    request.stop = stop;
    return request;
}

TEST(SpeechSchedule, newTextIsSaidOnce_andTheUntouchedSettingsStayTheEngines)
{
    NotedEngine engine;
    // The first argument is the wait flag, the second the repeat interval in milliseconds.
    SpeechSchedule schedule(0, -1, 0);
    schedule.Tick(Asked("alert"), engine, 10);
    EXPECT_EQ(engine.Calls(), "say alert");
    // The engine is ready from here on, so the silence that follows comes from the interval of -1
    // and not from a busy engine.
    engine.m_speaking = false;
    for (int t = 20; t < 10000; t += 100)
        schedule.Tick(Asked("alert"), engine, t);
    EXPECT_EQ(engine.Calls(), ""); // repeat interval -1: once
}

TEST(SpeechSchedule, settingsAreMappedToTheEnginesScalesWhenTheyChange)
{
    NotedEngine engine;
    SpeechSchedule schedule(0, -1, 0);
    schedule.Tick(Asked("", 80, 60, 40), engine, 10);
    // Volume 80 becomes 80 / 100 = 0.8. Rate and pitch are centred on 50: (60 - 50) / 50 = 0.2 and
    // (40 - 50) / 50 = -0.2.
    EXPECT_EQ(engine.Calls(), "volume 0.8\nrate 0.2\npitch -0.2");
    schedule.Tick(Asked("", 80, 60, 40), engine, 20);
    EXPECT_EQ(engine.Calls(), "");
    schedule.Tick(Asked("", 0, 100, 0), engine, 30);
    EXPECT_EQ(engine.Calls(), "volume 0\nrate 1\npitch -1");
}

TEST(SpeechSchedule, stopRequestEndsTheSpeechBeforeAnythingElse)
{
    NotedEngine engine;
    SpeechSchedule schedule(1, -1, 0);
    // Volume 90 makes the later drop to 0 show up as a call, which proves that the stop comes
    // ahead of the settings.
    schedule.Tick(Asked("long text", 90), engine, 10);
    engine.Calls();
    schedule.Tick(Asked("long text", 0, 50, 50, true), engine, 20);
    EXPECT_EQ(engine.Calls(), "stop\nvolume 0");
    schedule.Tick(Asked("long text", 0, 50, 50, true), engine, 30); // nothing speaks now
    EXPECT_EQ(engine.Calls(), "");
}

struct RepeatCase
{
    const char* name;
    int repeatMs;
    int lastSpeakingAt; // the last tick that found the engine speaking
    int tick;
    const char* calls;
};

class Repeats : public testing::TestWithParam<RepeatCase>
{
};

TEST_P(Repeats, sameTextAgainOnceTheEngineHasBeenReadyLongerThanTheInterval)
{
    const RepeatCase& c = GetParam();
    NotedEngine engine;
    SpeechSchedule schedule(0, c.repeatMs, 0);
    schedule.Tick(Asked("again"), engine, 100);
    // The engine still speaks at this tick, so the interval counts from here and not from the say
    // at 100.
    schedule.Tick(Asked("again"), engine, c.lastSpeakingAt);
    engine.m_speaking = false;
    engine.Calls();
    schedule.Tick(Asked("again"), engine, c.tick);
    EXPECT_EQ(engine.Calls(), c.calls);
}

// The interval must be exceeded, not just reached: 3001 - 1000 = 2001 is more than 2000 and
// repeats, 3000 - 1000 = 2000 does not. The lambda makes each case's name part of the test's name,
// so names must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(Intervals, Repeats,
    testing::Values(RepeatCase { "pastTheInterval", 2000, 1000, 3001, "say again" },
        RepeatCase { "exactlyTheInterval", 2000, 1000, 3000, "" },
        RepeatCase { "zeroIntervalNextReadyTick", 0, 1000, 1001, "say again" },
        RepeatCase { "neverRepeats", -1, 1000, 999999, "" }),
    [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

TEST(SpeechSchedule, repeatWaitsForTheEngineToBeReady)
{
    NotedEngine engine;
    SpeechSchedule schedule(0, 0, 0);
    schedule.Tick(Asked("x"), engine, 10);
    engine.Calls();
    schedule.Tick(Asked("x"), engine, 5000); // still speaking
    EXPECT_EQ(engine.Calls(), "");
}

TEST(SpeechSchedule, waitFlagZeroCutsTheCurrentSpeechOff)
{
    NotedEngine engine;
    SpeechSchedule schedule(0, -1, 0);
    schedule.Tick(Asked("first"), engine, 10);
    schedule.Tick(Asked("second"), engine, 20);
    EXPECT_EQ(engine.Calls(), "say first\nstop\nsay second");
}

TEST(SpeechSchedule, waitFlagOneSaysTheNewTextOnceTheCurrentOneHasEnded)
{
    NotedEngine engine;
    SpeechSchedule schedule(1, -1, 0);
    schedule.Tick(Asked("first"), engine, 10);
    schedule.Tick(Asked("second"), engine, 20);
    // The second text is held over several ticks while the first is spoken, without a stop and
    // without being lost.
    schedule.Tick(Asked("second"), engine, 30);
    EXPECT_EQ(engine.Calls(), "say first");
    engine.m_speaking = false;
    schedule.Tick(Asked("second"), engine, 40);
    EXPECT_EQ(engine.Calls(), "say second");
    EXPECT_EQ(schedule.LastText(), "second");
}

TEST(SpeechSchedule, emptyTextStopsTheSpeechAndSaysNothing)
{
    NotedEngine engine;
    SpeechSchedule schedule(0, 0, 0);
    schedule.Tick(Asked("alert"), engine, 10);
    schedule.Tick(Asked(""), engine, 20);
    EXPECT_EQ(engine.Calls(), "say alert\nstop");
    // The interval is 0 and the engine is ready, so a text would be repeated at these ticks; an
    // empty one is not.
    for (int t = 30; t < 5000; t += 100)
        schedule.Tick(Asked(""), engine, t);
    EXPECT_EQ(engine.Calls(), "");
}

// An engine that reports speaking only a tick after it was asked is not asked twice.
TEST(SpeechSchedule, aTickThatSaysCountsAsSpeaking)
{
    NotedEngine engine;
    SpeechSchedule schedule(0, 500, 0);
    schedule.Tick(Asked("late"), engine, 10000);
    // Plays an engine that does not report speaking yet. At 10050 only 50 ms have passed since the
    // say, so nothing is repeated; at 10501 it is 501 ms, more than the interval of 500, and the
    // text is said again.
    engine.m_speaking = false;
    schedule.Tick(Asked("late"), engine, 10050);
    EXPECT_EQ(engine.Calls(), "say late");
    schedule.Tick(Asked("late"), engine, 10501);
    EXPECT_EQ(engine.Calls(), "say late");
}

} // namespace
