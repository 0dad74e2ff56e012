#include "PlotterFixture.h"
#include "app/views/plotter/PlotterWindow.h"

#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Counts how long each AddData call waited for the busy flag, measured as the whole call (the
// call does nothing else that takes time).
struct FeederStats
{
    std::atomic<int64_t> longestNs { 0 };
    std::atomic<int64_t> samples { 0 };
};

TEST(PlotterStress, feederAtPlotRateWhileTheTimerRedraws)
{
    constexpr uint64_t kStepNs = 100000; // 10 kHz plot rate
    std::vector<std::unique_ptr<PlotData>> channels;
    for (int c = 0; c < 4; ++c)
        channels.push_back(MakeChannel(200000, kStepNs, "c", "V", c));
    PlotterWindow window("/tmp", "stress", 5, nullptr);
    for (auto& channel : channels)
        window.AddPlot(channel.get());
    window.ResetPlots();
    window.resize(1200, 700);
    window.show();

    FeederStats stats;
    std::atomic<bool> stop { false };
    std::thread feeder([&] {
        uint64_t t = 0;
        auto next = std::chrono::steady_clock::now();
        while (!stop.load()) {
            for (auto& channel : channels) {
                const float value
                    = float(std::sin(double(t) * 1e-7 * (channel->m_channelIndex + 1)));
                const auto before = std::chrono::steady_clock::now();
                channel->AddData(t, &value);
                const int64_t waited = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now() - before)
                                           .count();
                if (waited > stats.longestNs.load())
                    stats.longestNs.store(waited);
            }
            stats.samples.fetch_add(1);
            t += kStepNs;
            next += std::chrono::microseconds(100);
            std::this_thread::sleep_until(next);
        }
    });
    // The window's own timer redraws while the feeder runs; a zoom and the split mode change
    // the visible windows in between.
    QTest::qWait(700);
    window.Zoom(500, 300, 0.5, 0.5, window.Views().first());
    window.SplitChannelsAct(true);
    QTest::qWait(700);
    stop.store(true);
    feeder.join();
    EXPECT_GT(stats.samples.load(), 1000);
    for (auto& channel : channels)
        EXPECT_GT(channel->GetActualSize(), 1000u);
    // Not a pass mark: the figure goes to the log for the report.
    std::printf("feeder samples %lld, longest wait for the busy flag %.3f ms\n",
        static_cast<long long>(stats.samples.load()), double(stats.longestNs.load()) / 1e6);
}

} // namespace
