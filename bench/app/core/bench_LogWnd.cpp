// Producer latency of the message hand-off: 4 threads send 10,000 messages per second in total
// while the GUI thread drains the message window on its 100 ms timer. Reports the p50, p99 and
// maximum time one AddToMsgWnd call takes.
#include "app/core/DataSingleton.h"
#include "app/core/LogWnd.h"
#include "app/core/MainWindowAccess.h"

#include <QApplication>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <thread>
#include <vector>

namespace {

class BenchMainWindow : public MainWindowAccess
{
public:
    QString ProjectFolder() const override { return "/tmp"; }
    QString ProjectBinFolder() const override { return "/tmp"; }
    Sensors* SensorsObject() const override { return nullptr; }
    bool IsBlinkTimerActive() const override { return true; }
    void StartBlinkTimer(int) override { }
    int32_t HighestMsgLevel() const override { return m_level; }
    void SetHighestMsgLevel(int32_t level) override { m_level = level; }
    QList<SIM_DATA_BASE_STRUCT*>& DataBaseRecords() override { return m_records; }

private:
    int32_t m_level = 0;
    QList<SIM_DATA_BASE_STRUCT*> m_records;
};

using Clock = std::chrono::steady_clock;

void BM_MessageProducerLatency(benchmark::State& state)
{
    static BenchMainWindow window;
    DataSingleton::Initialize(&window);
    constexpr int kThreads = 4;
    constexpr int kRatePerThread = 2500; // 10,000 messages/s in total
    const int seconds = int(state.range(0));
    std::vector<double> latenciesUs;
    for (auto _ : state) {
        LogWnd logWnd("/tmp");
        DataSingleton::Inst()->SetLogWnd(&logWnd);
        std::vector<std::vector<double>> perThread(kThreads);
        std::atomic<int> done { 0 };
        std::vector<std::thread> producers;
        for (int t = 0; t < kThreads; ++t) {
            producers.emplace_back([&, t] {
                const auto period = std::chrono::microseconds(1000000 / kRatePerThread);
                auto next = Clock::now();
                const QString text = QString("producer %1 reports a value").arg(t);
                for (int i = 0; i < kRatePerThread * seconds; ++i) {
                    std::this_thread::sleep_until(next += period);
                    const auto start = Clock::now();
                    DataSingleton::Inst()->AddToMsgWnd(i % 4, text, uint64_t(i), 0);
                    perThread[t].push_back(
                        std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                }
                ++done;
            });
        }
        while (done.load() < kThreads)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (auto& p : producers)
            p.join();
        logWnd.Timer100();
        DataSingleton::Inst()->ForgetLogWnd(&logWnd);
        for (const auto& v : perThread)
            latenciesUs.insert(latenciesUs.end(), v.begin(), v.end());
    }
    std::sort(latenciesUs.begin(), latenciesUs.end());
    auto at = [&](double q) { return latenciesUs[size_t(q * double(latenciesUs.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = latenciesUs.back();
    state.counters["messages"] = double(latenciesUs.size());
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
