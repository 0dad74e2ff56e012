// A speech block against the recording engine: engine, locale and voice chosen by clamped
// index, the model's requests from its own thread turned into the engine's calls by the UI
// timer's ticks, as the engine's log shows them.
#include "CoreTestSupport.h"
#include "app/devices/speech/TextToSpeech.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct LogLine
{
    int ms;
    QString what;
};

class SpeechBlock : public testing::Test
{
protected:
    void SetUp() override
    {
        CoreTest::MainWindow();
        DataSingleton::Inst()->Messages().TakeAll();
        ASSERT_TRUE(m_folder.isValid());
        qputenv("QORV_TTS_LOG", m_folder.filePath("engine.log").toUtf8());
        qputenv("QORV_TTS_SPEAK_MS", "200");
        if (!TextToSpeech::AvailableEngines().contains("recording"))
            GTEST_SKIP() << "the recording speech engine is not on the plugin path";
    }

    std::vector<LogLine> Log() const
    {
        QFile file(m_folder.filePath("engine.log"));
        std::vector<LogLine> lines;
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const int space = line.indexOf(' ');
            if (space > 0)
                lines.push_back(
                    { line.left(space).toInt(), QString::fromUtf8(line.mid(space + 1)) });
        }
        return lines;
    }

    std::string Calls() const
    {
        QStringList calls;
        for (const LogLine& line : Log())
            calls << line.what;
        return calls.join("\n").toStdString();
    }

    QTemporaryDir m_folder;
};

TEST_F(SpeechBlock, enginesAreListedInNameOrder)
{
    const QStringList engines = TextToSpeech::AvailableEngines();
    QStringList sorted = engines;
    sorted.sort();
    EXPECT_EQ(engines, sorted);
}

struct IndexCase
{
    const char* name;
    int index;
    QStringList engines;
};

class EngineIndexes : public SpeechBlock, public testing::WithParamInterface<IndexCase>
{
};

TEST_P(EngineIndexes, areClampedToTheList)
{
    TextToSpeech speech(1, GetParam().index, 0, 0, 0, -1, nullptr, GetParam().engines);
    EXPECT_TRUE(speech.HasEngine());
    EXPECT_EQ(speech.EngineName(), "recording");
    EXPECT_EQ(Calls(), "made\nlocale en_GB\nvoice Anna");
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineIndexes,
    testing::Values(IndexCase { "sevenOfTwoPicksTheSecond", 7, { "aardvark", "recording" } },
        IndexCase { "minusThreePicksTheFirst", -3, { "recording", "zebra" } },
        IndexCase { "inRange", 1, { "aardvark", "recording", "zebra" } }),
    [](const testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

TEST_F(SpeechBlock, localeAndVoiceIndexesAreClampedToTheEnginesLists)
{
    TextToSpeech speech(1, 0, 9, -4, 0, -1, nullptr, { "recording" });
    EXPECT_EQ(Calls(), "made\nlocale fr_FR\nvoice Anna");
    TextToSpeech second(1, 0, 1, 5, 0, -1, nullptr, { "recording" });
    EXPECT_EQ(Calls(), "made\nlocale fr_FR\nvoice Anna\nmade\nlocale de_DE\nvoice Bert");
}

TEST_F(SpeechBlock, withoutAnEngineTheBlockIsMute)
{
    TextToSpeech speech(1, 0, 0, 0, 0, 0, nullptr, {});
    EXPECT_FALSE(speech.HasEngine());
    EXPECT_EQ(speech.SetData(100, 50, 50, "hello"), 0);
    speech.Process();
    EXPECT_EQ(Calls(), "");
}

// The model's alert from its own thread, one request a step: the text said once when the
// energy crosses its threshold, said again once the engine has been ready for more than the
// repeat interval, stopped by a negative volume; the voice settings mapped to the engine's
// scales once each.
TEST_F(SpeechBlock, alertIsSaidOnceOnACrossingRepeatedAfterTheIntervalAndStoppedByANegativeVolume)
{
    QObject parent;
    TextToSpeech speech(260, 0, 0, 0, 0, 400, &parent, { "recording" });
    QTimer ui;
    QObject::connect(&ui, &QTimer::timeout, [&speech] { speech.Process(); });
    ui.start(20);

    std::atomic<bool> done { false };
    std::thread model([&] {
        const auto step = [&](int volume, const char* text) {
            const int speaking = speech.SetData(volume, 60, 40, text);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return speaking;
        };
        const auto until = [&](int volume, const char* text, int speaking) {
            for (int i = 0; i < 10000 && step(volume, text) != speaking; ++i) { }
        };
        for (int i = 0; i < 100; ++i)
            step(80, ""); // below the threshold
        until(80, "Energy high", 1); // crossed: said
        until(80, "Energy high", 0); // ended
        until(80, "Energy high", 1); // said again
        for (int i = 0; i < 60; ++i)
            step(-1, "Energy high"); // stop, for a few ticks
        for (int i = 0; i < 300; ++i)
            step(80, ""); // back below
        done.store(true);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 30000));
    model.join();
    QTest::qWait(100);

    const std::vector<LogLine> log = Log();
    std::vector<int> says;
    int stopAt = -1;
    QStringList settings;
    for (const LogLine& line : log) {
        if (line.what == "say Energy high")
            says.push_back(line.ms);
        else if (line.what == "stop")
            stopAt = line.ms;
        else if (line.what.startsWith("volume") || line.what.startsWith("rate")
            || line.what.startsWith("pitch"))
            settings << line.what;
    }
    ASSERT_EQ(says.size(), 2u) << Calls();
    // Spoken for 200 ms, then ready for more than 400 ms after the last tick that found it
    // speaking, which came up to one tick (20 ms) before the end.
    EXPECT_GE(says[1] - says[0], 200 - 20 + 400) << Calls();
    EXPECT_GT(stopAt, says[1]) << Calls();
    EXPECT_LT(stopAt, says[1] + 200) << Calls(); // cut off while speaking
    EXPECT_EQ(settings,
        QStringList({ "volume 0.80", "rate 0.20", "pitch -0.20", "volume 0.00", "volume 0.80" }))
        << Calls();
}

TEST_F(SpeechBlock, overlongTextIsCutAtTheBoundAndSaidSo)
{
    TextToSpeech speech(7, 0, 0, 0, 0, -1, nullptr, { "recording" });
    const std::string text(3000, 'a');
    speech.SetData(50, 50, 50, text.c_str());
    speech.Process();
    speech.SetData(50, 50, 50, (text + "b").c_str());
    speech.Process();
    const std::string calls = Calls();
    EXPECT_NE(calls.find("say " + std::string(SpeechRequest::kMaxTextBytes, 'a') + "\n"),
        std::string::npos);
    int cut = 0;
    for (const LogMessage& message : DataSingleton::Inst()->Messages().TakeAll())
        cut += message.text.contains("Speech block 7: the model's text is longer than 1024");
    EXPECT_EQ(cut, 1);
}

} // namespace
