// The model thread's cost of one audio port call (SimAudioSink::SetData of a block the ring
// takes, SimAudioSource::GetData of a block the ring holds) beside a bare memcpy of the same
// bytes, the two taking turns in every batch; and the round trip of a click written to the sink
// until the source reads it back, through a private PulseAudio server whose microphone is its
// speaker's monitor. Format: 2 channels, 16 bits, 48000 Hz; blocks of 10 ms (1920 bytes).
#include "SoundServer.h"
#include "app/devices/audio/AudioThread.h"
#include "app/devices/audio/SimAudioSink.h"
#include "app/devices/audio/SimAudioSource.h"
#include "bench/support/TakeTurns.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kBlockBytes = kRate / 100 * kChannels * 2;

// Median ns per call of the port and of memcpy.
struct Figures
{
    double portNs = 0;
    double memcpyNs = 0;
};
std::map<std::string, Figures> g_figures;
std::map<int, std::vector<double>> g_roundTripMs; // by interval (ms)

// Changes one byte in every line of 64 MiB (twice the last-level cache), so that the bytes either
// side reads next come from memory for both alike. Line by line, not by memset: a memset that
// large writes past the caches (non-temporal stores) and leaves what they hold in place.
void EvictCaches()
{
    static std::vector<char> sweep(size_t(64) << 20);
    for (size_t at = 0; at < sweep.size(); at += 64)
        sweep[at] = char(sweep[at] + 1);
    benchmark::ClobberMemory();
}

// The devices of one interval, on the one audio thread as in the panel; made once the sound
// server runs.
struct Devices
{
    std::unique_ptr<SimAudioSink> sink;
    std::unique_ptr<SimAudioSource> source;

    static AudioThread& Thread()
    {
        static AudioThread thread;
        return thread;
    }

    static std::map<int, std::unique_ptr<Devices>>& Made()
    {
        static std::map<int, std::unique_ptr<Devices>> made;
        return made;
    }

    static Devices& Get(int intervalMs)
    {
        auto& devices = Made()[intervalMs];
        if (!devices) {
            devices = std::make_unique<Devices>();
            devices->sink = std::make_unique<SimAudioSink>(kChannels, 16, kRate, intervalMs);
            devices->source = std::make_unique<SimAudioSource>(kChannels, 16, kRate, intervalMs);
            devices->sink->moveToThread(Thread().Thread());
            devices->source->moveToThread(Thread().Thread());
        }
        return *devices;
    }
};

bool ServerRuns(benchmark::State& state)
{
    SoundTest::PulseServer& server = SoundTest::PulseServer::Shared();
    if (!server.IsRunning())
        state.SkipWithError(("no sound server: " + server.Why()).toUtf8().constData());
    return server.IsRunning();
}

// One batch: the port's calls and as many memcpy of the same blocks into storage of the ring's
// size, taking turns (TakeTurns); each side's median per call.
void BM_SinkSetData(benchmark::State& state)
{
    if (!ServerRuns(state))
        return;
    SimAudioSink& sink = *Devices::Get(2000).sink;
    const int batch = sink.BufferBytes() / kBlockBytes - 1;
    std::vector<unsigned char> block(kBlockBytes, 7);
    std::vector<unsigned char> storage(size_t(sink.BufferBytes()));
    const TakeTurns::Side port { [&] {
                                    sink.Stop(); // an empty ring, then no drain during the batch
                                    sink.Start();
                                    sink.Pause();
                                },
        [&] {
            for (int i = 0; i < batch; ++i)
                benchmark::DoNotOptimize(sink.SetData(block.data(), kBlockBytes));
        } };
    const TakeTurns::Side copy { nullptr, [&] {
                                    for (int i = 0; i < batch; ++i) {
                                        std::memcpy(storage.data() + size_t(i) * kBlockBytes,
                                            block.data(), kBlockBytes);
                                        benchmark::ClobberMemory();
                                    }
                                } };
    const std::vector<double> ms = TakeTurns::MedianMilliseconds(state, { port, copy });
    g_figures["sink SetData"] = { ms[0] * 1e6 / batch, ms[1] * 1e6 / batch };
    state.counters["bytes"] = kBlockBytes;
}
BENCHMARK(BM_SinkSetData)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// The source's ring is filled by the audio thread from a tone played into the speaker (whose
// monitor is the microphone here); each batch reads what a quarter second brought. The ring's
// bytes were written some time before, so both sides read from memory: the caches are swept
// before each.
void BM_SourceGetData(benchmark::State& state)
{
    if (!ServerRuns(state))
        return;
    SimAudioSource& source = *Devices::Get(2000).source;
    source.Start();
    // pacat plays 30 s of a quiet tone from a file, on its own.
    QTemporaryDir folder;
    QFile file(folder.filePath("tone.raw"));
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(kRate * kChannels * 2 * 30, 40));
    file.close();
    QProcess player;
    player.start("pacat",
        { "--device=" + QString(SoundTest::PulseServer::kSpeaker), "--raw", "--format=s16le",
            QString("--rate=%1").arg(kRate), QString("--channels=%1").arg(kChannels),
            file.fileName() });
    player.waitForStarted();
    const int batch = kRate / 4 * kChannels * 2 / kBlockBytes;
    std::vector<unsigned char> block(kBlockBytes);
    std::vector<unsigned char> storage(size_t(batch) * kBlockBytes, 3);
    long got = 0, wanted = 0;
    const TakeTurns::Side port { [&] {
                                    for (int waited = 0;
                                         source.BytesReady() < batch * kBlockBytes && waited < 5000;
                                         ++waited)
                                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                    EvictCaches();
                                },
        [&] {
            for (int i = 0; i < batch; ++i)
                got += source.GetData(block.data(), kBlockBytes);
            wanted += long(batch) * kBlockBytes;
        } };
    const TakeTurns::Side copy { EvictCaches, [&] {
                                    for (int i = 0; i < batch; ++i) {
                                        std::memcpy(block.data(),
                                            storage.data() + size_t(i) * kBlockBytes, kBlockBytes);
                                        benchmark::ClobberMemory();
                                    }
                                } };
    const std::vector<double> ms = TakeTurns::MedianMilliseconds(state, { port, copy });
    player.kill();
    player.waitForFinished();
    if (got < wanted) {
        state.SkipWithError("the ring held less than a batch");
        return;
    }
    g_figures["source GetData"] = { ms[0] * 1e6 / batch, ms[1] * 1e6 / batch };
    state.counters["bytes"] = kBlockBytes;
}
BENCHMARK(BM_SourceGetData)->UseManualTime()->Iterations(40)->Unit(benchmark::kMicrosecond);

// A click in silence, written as a model does (blocks offered until the sink refuses one), until
// the source hears it: each iteration's time is one round trip.
void BM_RoundTrip(benchmark::State& state)
{
    if (!ServerRuns(state))
        return;
    Devices& devices = Devices::Get(int(state.range(0)));
    devices.sink->Start();
    devices.source->Start();
    std::vector<int16_t> silence(kBlockBytes / 2, 0), click(kBlockBytes / 2, 0);
    // 2 ms at 20000 of 32767: the server's resampler keeps it above the threshold.
    std::fill(click.begin(), click.begin() + kRate / 500 * kChannels, int16_t(20000));
    std::vector<int16_t> heard(kBlockBytes / 2);
    const auto offer = [&](const std::vector<int16_t>& samples) {
        return devices.sink->SetData(
                   reinterpret_cast<const unsigned char*>(samples.data()), kBlockBytes)
            > 0;
    };
    const auto hear = [&] {
        const int got
            = devices.source->GetData(reinterpret_cast<unsigned char*>(heard.data()), kBlockBytes);
        for (int i = 0; i < got / 2; ++i)
            if (std::abs(heard[size_t(i)]) > 10000)
                return true;
        return false;
    };
    for (auto _ : state) {
        // Half a second of silence first: the streams run and the source is drained.
        for (const auto until = Clock::now() + std::chrono::milliseconds(500);
             Clock::now() < until;) {
            offer(silence);
            hear();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        while (!offer(click))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto sent = Clock::now();
        bool back = false;
        while (!back && Clock::now() - sent < std::chrono::seconds(3)) {
            offer(silence);
            back = hear();
            if (!back)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!back) {
            state.SkipWithError("the click did not come back");
            break;
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
        state.SetIterationTime(seconds);
        g_roundTripMs[int(state.range(0))].push_back(seconds * 1000);
    }
}
BENCHMARK(BM_RoundTrip)
    ->Arg(20)
    ->Arg(50)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The microphone is the speaker's monitor for the round trip.
    SoundTest::PulseServer& server = SoundTest::PulseServer::Shared();
    if (server.IsRunning())
        SoundTest::RunHelper("pactl",
            { "set-default-source", QString(SoundTest::PulseServer::kSpeaker) + ".monitor" });
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nns per call, %d-byte blocks, median of the batches   port     memcpy   ratio"
                " (port / memcpy)\n",
        kBlockBytes);
    for (const auto& [name, f] : g_figures)
        std::printf("%-49s %8.1f %10.1f %8.2f\n", name.c_str(), f.portNs, f.memcpyNs,
            f.portNs / std::max(1e-9, f.memcpyNs));
    for (const auto& [interval, ms] : g_roundTripMs)
        std::printf("round trip sink -> null sink -> source, interval %d ms (sink ring %d ms, "
                    "device buffers %d ms and %d ms): median %.1f ms of %zu\n",
            interval, 2 * interval, 2 * interval, interval * 6 / 5, TakeTurns::Median(ms),
            ms.size());
    Devices::Made().clear(); // closed on the audio threads while the application exists
    return 0;
}
