// Producer latency of the message hand-off: 4 threads send 10,000 messages per second in total
// while the GUI thread drains the message window on its 100 ms timer. Reports the p50, p99 and
// maximum time one AddToMsgWnd call takes, beside a plain mutex-and-append floor run the same
// way in the same run, and the ratios.
#include "app/core/DataSingleton.h"
#include "app/core/LogWnd.h"
#include "app/core/MainWindowAccess.h"
#include "bench/support/BenchMainWindow.h"

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kThreads = 4;
constexpr int kRatePerThread = 2500; // 10,000 messages/s in total

// Runs the four producers at their rate for `seconds`, `send(thread, i, text)` being one
// message, while the calling thread runs `drainPass` until they are done; returns every call's
// time in microseconds, sorted.
template <typename Send, typename DrainPass>
std::vector<double> ProducerLatencies(int seconds, Send send, DrainPass drainPass)
{
    std::vector<std::vector<double>> perThread(kThreads);
    std::atomic<int> done { 0 };
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            const auto period = std::chrono::microseconds(1000000 / kRatePerThread);
            auto next = Clock::now();
            const QString text = QString("producer %1 reports a value").arg(t);
            perThread[t].reserve(size_t(kRatePerThread * seconds));
            for (int i = 0; i < kRatePerThread * seconds; ++i) {
                std::this_thread::sleep_until(next += period);
                const auto start = Clock::now();
                send(i, text);
                perThread[t].push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            }
            ++done;
        });
    }
    while (done.load() < kThreads)
        drainPass();
    for (auto& p : producers)
        p.join();
    std::vector<double> all;
    for (const auto& v : perThread)
        all.insert(all.end(), v.begin(), v.end());
    std::sort(all.begin(), all.end());
    return all;
}

double At(const std::vector<double>& sorted, double q)
{
    return sorted.empty() ? 0.0 : sorted[size_t(q * double(sorted.size() - 1))];
}

// The message window's path (AddToMsgWnd, drained by the window's 100 ms timer) beside the
// floor: the same producers each taking a plain mutex and appending to a vector that the main
// thread swaps out every 100 ms.
void BM_MessageProducerLatency(benchmark::State& state)
{
    static BenchMainWindow window;
    DataSingleton::Initialize(&window);
    const int seconds = int(state.range(0));
    std::vector<double> ours;
    std::vector<double> floor;
    for (auto _ : state) {
        LogWnd logWnd("/tmp");
        DataSingleton::Inst()->SetLogWnd(&logWnd);
        ours = ProducerLatencies(
            seconds,
            [](int i, const QString& text) {
                DataSingleton::Inst()->AddToMsgWnd(i % 4, text, uint64_t(i), 0);
            },
            [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
        logWnd.Timer100();
        DataSingleton::Inst()->ForgetLogWnd(&logWnd);

        std::mutex mutex;
        std::vector<LogMessage> queue;
        auto lastSwap = Clock::now();
        floor = ProducerLatencies(
            seconds,
            [&](int i, const QString& text) {
                LogMessage message { i % 4, text, uint64_t(i), 0 };
                std::lock_guard<std::mutex> lock(mutex);
                queue.push_back(std::move(message));
            },
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (Clock::now() - lastSwap < std::chrono::milliseconds(100))
                    return;
                lastSwap = Clock::now();
                std::vector<LogMessage> taken;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    taken.swap(queue);
                }
            });
    }
    state.counters["p50_us"] = At(ours, 0.50);
    state.counters["p99_us"] = At(ours, 0.99);
    state.counters["max_us"] = ours.empty() ? 0.0 : ours.back();
    state.counters["floor_p50_us"] = At(floor, 0.50);
    state.counters["floor_p99_us"] = At(floor, 0.99);
    state.counters["p50_ratio"] = At(floor, 0.50) > 0 ? At(ours, 0.50) / At(floor, 0.50) : 0.0;
    state.counters["p99_ratio"] = At(floor, 0.99) > 0 ? At(ours, 0.99) / At(floor, 0.99) : 0.0;
    state.counters["messages"] = double(ours.size());
}
BENCHMARK(BM_MessageProducerLatency)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
