// The audio source and sink against a private PulseAudio server: what the model writes is played
// (read back at the speaker's monitor and measured by numpy), what is played into the
// microphone reaches the model, and the model thread never waits for the audio thread.
#include "CoreTestSupport.h"
#include "SoundServer.h"
#include "app/devices/audio/AudioThread.h"
#include "app/devices/audio/SimAudioSink.h"
#include "app/devices/audio/SimAudioSource.h"

#include <QTest>
#include <atomic>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using SoundTest::PulseServer;
using SoundTest::ReadTone;

constexpr int kRate = 16000;

// A 16-bit mono tone, `seconds` long, at half of full scale.
QByteArray Tone(double hz, double seconds, double phase0 = 0.0)
{
    const int n = int(seconds * kRate);
    QByteArray pcm(n * 2, Qt::Uninitialized);
    auto* samples = reinterpret_cast<int16_t*>(pcm.data());
    for (int i = 0; i < n; ++i)
        samples[i] = int16_t(std::lround(16384.0 * std::sin(phase0 + 2.0 * M_PI * hz * i / kRate)));
    return pcm;
}

QStringList Messages()
{
    QStringList texts;
    for (const LogMessage& message : DataSingleton::Inst()->Messages().TakeAll())
        texts << QString("%1 %2").arg(message.level).arg(message.text);
    return texts;
}

class AudioDevices : public testing::Test
{
protected:
    void SetUp() override
    {
        CoreTest::MainWindow();
        PulseServer& server = PulseServer::Shared();
        if (!server.IsRunning())
            GTEST_SKIP() << "no sound server: " << server.Why().toStdString();
        Messages();
    }

    // Runs the event loop (and so the audio thread's streams) for `ms`.
    static void Wait(int ms) { QTest::qWait(ms); }
};

TEST_F(AudioDevices, toneWrittenToTheSink_isHeardAtTheSpeakersMonitorAtItsFrequency)
{
    AudioThread thread;
    SimAudioSink sink(1, 16, kRate, 50);
    ASSERT_TRUE(sink.IsUsable()) << sink.Problem().toStdString();
    sink.moveToThread(thread.Thread());
    sink.Start();
    SoundTest::Recording recording(QString(PulseServer::kSpeaker) + ".monitor", kRate, 1);
    ASSERT_TRUE(recording.Started());
    Wait(200);

    // The model thread: 1.5 s of 1000 Hz in 10 ms blocks, each offered again until taken.
    const QByteArray tone = Tone(1000.0, 1.5);
    std::atomic<int> refused { 0 };
    std::atomic<bool> finished { false };
    std::thread model([&] {
        const int block = kRate / 100 * 2;
        for (int at = 0; at + block <= tone.size(); at += block) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(tone.constData() + at);
            while (sink.SetData(bytes, block) == 0) {
                refused.fetch_add(1, std::memory_order_relaxed);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        finished.store(true);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.load(); }, 10000));
    model.join();
    Wait(400);
    const SoundTest::ToneReading reading = ReadTone(recording.Stop(), kRate);
    ASSERT_TRUE(reading.valid);
    EXPECT_NEAR(reading.frequency, 1000.0, 5.0);
    EXPECT_NEAR(reading.rms, 0.5 / std::sqrt(2.0), 0.1);
    EXPECT_GT(refused.load(), 0); // the model is held to the device's pace by its full ring
}

class Microphone : public AudioDevices, public testing::WithParamInterface<int>
{
};

TEST_P(Microphone, tonePlayedIntoIt_raisesWhatGetDataReturns_andNothingIsDropped)
{
    AudioThread thread;
    SimAudioSource source(1, 16, kRate, GetParam());
    ASSERT_TRUE(source.IsUsable()) << source.Problem().toStdString();
    source.moveToThread(thread.Thread());
    source.Start();

    // The model thread reads at full rate, never sleeping, into storage taken beforehand.
    std::vector<int16_t> captured(size_t(kRate) * 8);
    std::atomic<size_t> count { 0 };
    std::atomic<bool> done { false };
    std::atomic<long> calls { 0 };
    std::thread model([&] {
        unsigned char buffer[640];
        while (!done.load(std::memory_order_relaxed)) {
            calls.fetch_add(1, std::memory_order_relaxed);
            const int got = source.GetData(buffer, int(sizeof buffer));
            const size_t at = count.load(std::memory_order_relaxed);
            const size_t n = std::min(size_t(got / 2), captured.size() - at);
            std::memcpy(captured.data() + at, buffer, n * 2);
            count.store(at + n, std::memory_order_release);
        }
    });
    Wait(500);
    const size_t silentUpTo = count.load(std::memory_order_acquire);
    ASSERT_TRUE(SoundTest::RunHelper("pacat",
        { "--device=" + QString(PulseServer::kMicrophone), "--raw", "--format=s16le",
            QString("--rate=%1").arg(kRate), "--channels=1" },
        Tone(440.0, 1.0)));
    Wait(300);
    const uint64_t dropped = source.DroppedBytes(); // while the model still reads
    done.store(true);
    model.join();
    const size_t total = count.load(std::memory_order_acquire);

    double silentPower = 0;
    for (size_t i = 0; i < silentUpTo; ++i)
        silentPower += double(captured[i]) * captured[i];
    // Before the tone the null sink's monitor gives nothing or silence.
    EXPECT_LT(std::sqrt(silentPower / std::max<size_t>(1, silentUpTo)), 10.0);
    ASSERT_GT(total, silentUpTo + kRate / 2) << "the tone did not reach the model";
    const QByteArray tail(
        reinterpret_cast<const char*>(captured.data() + silentUpTo), int((total - silentUpTo) * 2));
    const SoundTest::ToneReading reading = ReadTone(tail, kRate);
    ASSERT_TRUE(reading.valid);
    EXPECT_NEAR(reading.frequency, 440.0, 5.0);
    EXPECT_GT(reading.rms, 0.2);
    EXPECT_GT(calls.load(), long(total / 320)); // most calls found nothing and returned at once
    EXPECT_EQ(dropped, 0u); // the ring holds what the server hands over at once
}

INSTANTIATE_TEST_SUITE_P(Intervals, Microphone, testing::Values(20, 100),
    [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "ms"; });

TEST_F(AudioDevices, sinkTakesBlocksStrictlyBelowItsFreeSpaceAndNothingWhileClosed)
{
    AudioThread thread;
    SimAudioSink sink(1, 8, 8000, 50);
    sink.moveToThread(thread.Thread());
    const int capacity = sink.BufferBytes();
    ASSERT_EQ(capacity, 800);
    std::vector<unsigned char> block(size_t(capacity), 128);
    EXPECT_EQ(sink.SetData(block.data(), 10), 0); // not started

    sink.Start();
    sink.Pause(); // nothing drains the ring now
    EXPECT_EQ(sink.SetData(block.data(), capacity), 0); // exactly the free space: refused
    EXPECT_EQ(sink.SetData(block.data(), capacity - 1), capacity - 1);
    EXPECT_EQ(sink.SetData(block.data(), 1), 0); // 1 byte free: refused
    EXPECT_EQ(sink.SetData(block.data(), 0), 0);
    EXPECT_EQ(sink.SetData(nullptr, 5), 0);
    QByteArray bytes(1, '\x80');
    EXPECT_EQ(sink.SetData(bytes), 0);

    sink.Stop();
    sink.Start(); // a stopped stream opens again, its ring emptied
    sink.Pause();
    EXPECT_EQ(sink.SetData(bytes), 1);
}

TEST_F(AudioDevices, getDataBeforeAnythingWasCaptured_returnsZeroAndLeavesTheBuffer)
{
    SimAudioSource source(1, 16, kRate, 50);
    unsigned char buffer[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    EXPECT_EQ(source.GetData(buffer, 8), 0);
    EXPECT_EQ(source.GetData(nullptr, 8), 0);
    EXPECT_EQ(source.GetData(buffer, -1), 0);
    EXPECT_EQ(source.GetData().size(), 0);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[7], 8);
}

struct FormatCase
{
    const char* name;
    int channels, bits, rate, interval;
    int sourceBytes, sinkBytes;
    const char* said;
};

class AudioFormats : public AudioDevices, public testing::WithParamInterface<FormatCase>
{
};

TEST_P(AudioFormats, areTakenAsAskedSizedByTheRuleAndSaidOnce)
{
    const FormatCase& c = GetParam();
    SimAudioSource source(c.channels, c.bits, c.rate, c.interval);
    SimAudioSink sink(c.channels, c.bits, c.rate, c.interval);
    ASSERT_TRUE(source.IsUsable());
    ASSERT_TRUE(sink.IsUsable());
    const QAudioFormat asked
        = AudioDeviceFormat::FromBlock({ c.channels, c.bits, c.rate, c.interval });
    EXPECT_EQ(source.Format().format, asked);
    EXPECT_EQ(sink.Format().format, asked);
    EXPECT_EQ(asked.byteOrder(), QAudioFormat::LittleEndian);
    EXPECT_EQ(asked.codec(), "audio/pcm");
    EXPECT_EQ(source.BufferBytes(), c.sourceBytes);
    EXPECT_EQ(source.RingBytes(), 4 * c.sourceBytes);
    EXPECT_EQ(sink.BufferBytes(), c.sinkBytes);
    const QStringList messages = Messages();
    EXPECT_EQ(messages.filter("Audio source: ").size(), 1) << messages.join("\n").toStdString();
    EXPECT_EQ(messages.filter("Audio sink: ").size(), 1);
    EXPECT_EQ(messages.filter(QString("records ") + c.said).size(), 1)
        << messages.join("\n").toStdString();
    EXPECT_EQ(messages.filter(QString("plays ") + c.said).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Blocks, AudioFormats,
    testing::Values(FormatCase { "stereo16bit44100Hz", 2, 16, 44100, 100, 21168, 35280,
                        "2 channels, 16 bits, 44100 Hz, signed integer" },
        FormatCase { "mono8bit8000Hz", 1, 8, 8000, 50, 480, 800,
            "1 channel, 8 bits, 8000 Hz, unsigned integer" }),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

} // namespace
