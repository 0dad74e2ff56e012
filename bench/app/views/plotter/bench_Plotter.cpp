// Time per refresh of a 1920x1080 time plotter: our scene (curves rebuilt from the channel rings,
// bucketed to the pixel width, then painted) beside QCustomPlot drawing the same samples into an
// image of the same size. 1, 4 and 16 channels of 10^3 to 10^6 samples each, smooth and dense
// curves; the ratio table is printed at the end. Runs under the offscreen platform.
#include "app/core/PlotData.h"
#include "app/views/plotter/PlotterScene.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <qcustomplot.h>
#include <tuple>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr uint64_t kStepNs = 1000000;

// Mean ms per refresh, keyed by (channels, samples), for the ratio table.
std::map<std::tuple<int, int, int64_t>, double> g_ours;
std::map<std::tuple<int, int, int64_t>, double> g_peer;

// Shape 0: smooth curves (slow sines, as the example's oscillator gives). Shape 1: dense curves
// with a fast component that swings through the whole range within every pixel column at 10^5
// samples and more, so each column is a full-height stroke (the drawing worst case).
float Sample(int shape, int channel, uint64_t i)
{
    const double t = double(i) * 1e-3;
    const double slow = (channel + 1) * std::sin(t * (0.01 + 0.003 * channel));
    return float(shape == 0 ? slow : slow + 0.2 * std::sin(t * 37.0 + channel));
}

std::vector<std::unique_ptr<PlotData>> MakeChannels(int shape, int count, int64_t samples)
{
    std::vector<std::unique_ptr<PlotData>> channels;
    SIM_PANEL_PARAM para;
    para.plot_points = uint64_t(samples);
    para.plot_step = kStepNs;
    for (int c = 0; c < count; ++c) {
        auto channel = std::make_unique<PlotData>(para, 1);
        channel->Initialize(1, "V", "", "c", "V", 2, 0, c);
        for (int64_t i = 0; i < samples; ++i) {
            const float v = Sample(shape, c, uint64_t(i));
            channel->AddData(uint64_t(i) * kStepNs, &v);
        }
        channels.push_back(std::move(channel));
    }
    return channels;
}

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_PlotterRefresh(benchmark::State& state)
{
    const int shape = int(state.range(0));
    const int count = int(state.range(1));
    const int64_t samples = state.range(2);
    auto channels = MakeChannels(shape, count, samples);
    QList<PlotData*> list;
    for (auto& channel : channels) {
        channel->m_red = 255 * (list.size() % 2);
        list.append(channel.get());
    }
    PlotterScene scene(list, true, nullptr);
    scene.ViewportSizeChanged(kWidth, kHeight);
    scene.ResetScene();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.PlotDataUpdated();
        image.fill(QColor(0xaf, 0xaf, 0xaf));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter);
        painter.end();
        total += Ms(std::chrono::steady_clock::now() - start);
    }
    g_ours[{ shape, count, samples }] = total / double(state.iterations());
}

void BM_QCustomPlotRefresh(benchmark::State& state)
{
    const int shape = int(state.range(0));
    const int count = int(state.range(1));
    const int64_t samples = state.range(2);
    QCustomPlot plot;
    plot.resize(kWidth, kHeight);
    for (int c = 0; c < count; ++c) {
        const int n = static_cast<int>(samples);
        QVector<double> keys(n), values(n);
        for (int64_t i = 0; i < samples; ++i) {
            keys[int(i)] = double(i) * 1e-3;
            values[int(i)] = Sample(shape, c, uint64_t(i));
        }
        QCPGraph* graph = plot.addGraph();
        graph->setData(keys, values, true);
        graph->setPen(QPen(QColor(255 * (c % 2), 0, 0)));
    }
    plot.rescaleAxes();
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        QPixmap pixmap = plot.toPixmap(kWidth, kHeight);
        benchmark::DoNotOptimize(pixmap);
        total += Ms(std::chrono::steady_clock::now() - start);
    }
    g_peer[{ shape, count, samples }] = total / double(state.iterations());
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int shape : { 0, 1 })
        for (int channels : { 1, 4, 16 })
            for (int64_t samples : { 1000, 10000, 100000, 1000000 })
                b->Args({ shape, channels, samples });
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_PlotterRefresh)->Apply(Sizes);
BENCHMARK(BM_QCustomPlotRefresh)->Apply(Sizes);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf(
        "\nms per 1920x1080 refresh      ours    QCustomPlot   ratio (QCustomPlot / ours)\n");
    for (const auto& [key, ours] : g_ours) {
        const auto peer = g_peer.find(key);
        if (peer == g_peer.end())
            continue;
        std::printf("%-6s %2d channels x %8lld   %8.3f   %8.3f   %6.2f\n",
            std::get<0>(key) == 0 ? "smooth" : "dense", std::get<1>(key),
            static_cast<long long>(std::get<2>(key)), ours, peer->second, peer->second / ours);
    }
    return 0;
}
