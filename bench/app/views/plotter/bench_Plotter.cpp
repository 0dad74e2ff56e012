// Time per refresh of a 1920x1080 time plotter while a run goes on, beside QCustomPlot on the
// same samples at the same size. Before each refresh both sides get the same 20 new samples per
// channel (a 20 ms refresh at a 1 ms plot step), the oldest 20 dropping out of full rings, and
// their axes follow the data. Ours: the scene's redraw from the channel rings, then its
// painting into an image; QCustomPlot: the same samples in its graphs, drawn with toPainter
// into the same image (its cheapest way to a picture: no layer buffers). Antialiasing is off on
// both sides for lines and curves (QCustomPlot: every element; ours: the painter's hint), text
// antialiasing on both. The two sides take turns within every iteration, which one starts first
// alternating; the figures are medians. 1, 4 and 16 channels of 10^3 to 10^6 samples each,
// smooth and dense curves; the table at the end prints both, the ratio and the goals (at least
// 2x QCustomPlot in every cell; 16 channels x 10^6 under 8 ms). Runs under the offscreen
// platform.
#include "app/core/PlotData.h"
#include "app/views/plotter/PlotterScene.h"
#include "bench/support/TakeTurns.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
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
constexpr int kNewPerRefresh = 20;

using Key = std::tuple<int, int, int64_t>;
std::map<Key, std::pair<double, double>> g_results; // median ms: ours, QCustomPlot

// Shape 0: smooth curves (slow sines, as the example's oscillator gives). Shape 1: dense curves
// with a fast component that swings through its range within every pixel column at 10^5
// samples and more, so each column is a stroke of many pixels.
float Sample(int shape, int channel, uint64_t i)
{
    const double t = double(i) * 1e-3;
    const double slow = (channel + 1) * std::sin(t * (0.01 + 0.003 * channel));
    return float(shape == 0 ? slow : slow + 0.2 * std::sin(t * 37.0 + channel));
}

QColor Colour(int channel)
{
    return QColor(255 * (channel % 2), 0, 0);
}

// Our side: the channels (rings full), their scene at 1920x1080.
struct Ours
{
    Ours(int shape, int count, int64_t samples)
        : shape(shape)
        , next(uint64_t(samples))
    {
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
            const QColor colour = Colour(c);
            channel->m_red = colour.red();
            list.append(channel.get());
            channels.push_back(std::move(channel));
        }
        scene = std::make_unique<PlotterScene>(list, true, nullptr);
        scene->ViewportSizeChanged(kWidth, kHeight);
        scene->ResetScene();
        scene->PlotDataUpdated(); // the first refresh of a run scans every sample once
    }
    void Append()
    {
        for (int k = 0; k < kNewPerRefresh; ++k, ++next)
            for (size_t c = 0; c < channels.size(); ++c) {
                const float v = Sample(shape, int(c), next);
                channels[c]->AddData(next * kStepNs, &v);
            }
    }
    void Refresh(QImage& image)
    {
        scene->PlotDataUpdated();
        image.fill(QColor(0xaf, 0xaf, 0xaf)); // the view's background brush
        QPainter painter(&image);
        scene->render(&painter);
    }

    int shape;
    uint64_t next;
    std::vector<std::unique_ptr<PlotData>> channels;
    QList<PlotData*> list;
    std::unique_ptr<PlotterScene> scene;
};

// The peer: one graph per channel with the same samples, keys in seconds.
struct Peer
{
    Peer(int shape, int count, int64_t samples)
        : shape(shape)
        , samples(samples)
        , next(uint64_t(samples))
    {
        plot.resize(kWidth, kHeight);
        plot.setNotAntialiasedElements(QCP::aeAll);
        for (int c = 0; c < count; ++c) {
            const int n = static_cast<int>(samples);
            QVector<double> keys(n), values(n);
            for (int i = 0; i < n; ++i) {
                keys[i] = double(i) * 1e-3;
                values[i] = Sample(shape, c, uint64_t(i));
            }
            QCPGraph* graph = plot.addGraph();
            graph->setData(keys, values, true);
            graph->setPen(QPen(Colour(c)));
        }
        plot.rescaleAxes();
    }
    void Append()
    {
        QVector<double> keys(kNewPerRefresh), values(kNewPerRefresh);
        for (int c = 0; c < plot.graphCount(); ++c) {
            for (int k = 0; k < kNewPerRefresh; ++k) {
                keys[k] = double(next + uint64_t(k)) * 1e-3;
                values[k] = Sample(shape, c, next + uint64_t(k));
            }
            plot.graph(c)->addData(keys, values, true);
        }
        next += kNewPerRefresh;
        const double oldest = double(next - uint64_t(samples)) * 1e-3;
        for (int c = 0; c < plot.graphCount(); ++c)
            plot.graph(c)->data()->removeBefore(oldest);
        plot.xAxis->setRange(oldest, oldest + double(samples - 1) * 1e-3);
    }
    void Refresh(QImage& image)
    {
        QCPPainter painter(&image);
        plot.toPainter(&painter, kWidth, kHeight);
    }

    int shape;
    int64_t samples;
    uint64_t next;
    QCustomPlot plot;
};

void BM_PlotterRefresh(benchmark::State& state)
{
    const Key key { int(state.range(0)), int(state.range(1)), state.range(2) };
    Ours ours(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    Peer peer(std::get<0>(key), std::get<1>(key), std::get<2>(key));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const std::vector<double> ms = TakeTurns::MedianMilliseconds(state,
        { { [&] { ours.Append(); }, [&] { ours.Refresh(image); } },
            { [&] { peer.Append(); }, [&] { peer.Refresh(image); } } });
    g_results[key] = { ms[0], ms[1] };
    state.counters["ours_ms"] = ms[0];
    state.counters["qcustomplot_ms"] = ms[1];
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int shape : { 0, 1 })
        for (int channels : { 1, 4, 16 })
            for (int64_t samples : { 1000, 10000, 100000, 1000000 })
                b->Args({ shape, channels, samples });
    b->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(0.5);
}

BENCHMARK(BM_PlotterRefresh)->Apply(Sizes);

// Both sides fill the whole image once per refresh (ours: the view's background brush, the
// peer: its own background): the floor of every refresh, measured alone.
double FillMs()
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> ms;
    for (int i = 0; i < 101; ++i)
        ms.push_back(TakeTurns::Milliseconds([&] { image.fill(QColor(0xaf, 0xaf, 0xaf)); }));
    return TakeTurns::Median(ms);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double fill = FillMs();
    std::printf(
        "\nms per 1920x1080 refresh (medians, antialiasing off on both sides); the fill of the "
        "image that both do: %.3f ms\n"
        "                               ours   QCustomPlot   ratio   without the fill   goal\n",
        fill);
    for (const auto& [key, ms] : g_results) {
        const double ratio = ms.second / ms.first;
        const double drawing = (ms.second - fill) / std::max(ms.first - fill, 1e-3);
        const bool big = std::get<1>(key) == 16 && std::get<2>(key) == 1000000;
        const bool met = ratio >= 2.0 && (!big || ms.first < 8.0);
        std::printf("%-6s %2d channels x %8lld %8.3f  %10.3f  %6.2f   %10.2f         %s%s\n",
            std::get<0>(key) == 0 ? "smooth" : "dense", std::get<1>(key),
            static_cast<long long>(std::get<2>(key)), ms.first, ms.second, ratio, drawing,
            met ? "met" : "MISSED", big ? (ms.first < 8.0 ? " (< 8 ms)" : " (8 ms)") : "");
    }
    return 0;
}
