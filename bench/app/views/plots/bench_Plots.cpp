// The 2-D and 3-D plot windows at the sizes a run gives them, beside the peers a user would
// pick instead.
//   2-D: 10^3 to 10^5 points of one data set (the example's kind: a decaying spiral, lines
//        joining dots of point size 2), painted at 800x800, beside QCustomPlot drawing the same
//        points as a line with disc scatters of the same sizes (antialiasing off on both sides),
//        and beside a floor: one pre-drawn dot image drawn by the painter per point, no lines.
//        The three take turns within every iteration; the figures are medians.
//        Goals: 40,000 points in at most 5 ms, 100,000 in at most 12 ms.
//   3-D: 10^3 to 10^5 points of one data set (a helix through the cube, every point shown) in a
//        600x700 window, beside Qt Data Visualization's Q3DScatter with the same points as
//        spheres (shadows off: the plot has none). Every case runs in a fresh process of this
//        program, ours and the peer in turn, three times; medians. "Build" is making the
//        window with its points until it is shown and idle; "frame" one frame rendered and read
//        back (ours: a render capture; the peer: renderToImage), after two to warm up; "memory"
//        the growth of the resident set from the process's start to after the frames.
//        Goals at 10,000 points: frame time and memory at most the peer's; 100,000 build and draw.
// Run under an X server with OpenGL for the frames (without one the 3-D part is left out):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_plots
#include "app/core/SimPanelParam.h"
#include "app/core/UiPnlData.h"
#include "app/views/plots/Plot2dData.h"
#include "app/views/plots/Plot2dDraw.h"
#include "app/views/plots/Plot2dWgt.h"
#include "app/views/plots/Plot2dWindow.h"
#include "app/views/plots/Plot3dRuntime.h"
#include "app/views/plots/Plot3dSurface.h"
#include "app/views/plots/Plot3dWgt.h"
#include "app/views/plots/Plot3dWindow.h"
#include "bench/support/TakeTurns.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <Qt3DRender/QFrameGraphNode>
#include <Qt3DRender/QRenderCapture>
#include <QtDataVisualization/Q3DScatter>
#include <QtDataVisualization/QScatter3DSeries>
#include <QtDataVisualization/QScatterDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <qcustomplot.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint64_t kStepNs = 1000000;
constexpr int k2dSide = 800;
constexpr int kPointSize = 2;

double Ms(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Resident set of the process in MiB.
double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

std::unique_ptr<UI_PNL_ITEM_STRUCT> Item(
    int blockType, const QStringList& sdata, const QVector<int32_t>& idata)
{
    auto item = std::make_unique<UI_PNL_ITEM_STRUCT>();
    item->blk_type = blockType;
    item->blk_id = 1;
    item->blk_en = true;
    item->data_type = 3;
    item->sdata = sdata;
    item->idata = idata;
    return item;
}

// ---- 2-D ----

struct Figures2d
{
    double ours = 0, peer = 0, floor = 0;
};
std::map<int64_t, Figures2d> g_2d;

// A decaying spiral, as the example's phase portrait draws it.
QPointF Spiral(int64_t i)
{
    const double t = double(i) * 1e-3;
    return QPointF(
        std::exp(-0.1 * t) * std::cos(6.3 * t), -6.3 * std::exp(-0.1 * t) * std::sin(6.3 * t));
}

void BM_Plot2dPaint(benchmark::State& state)
{
    const int64_t points = state.range(0);
    // Ours: the window with one data set, every point inside the time window but the newest.
    SIM_PANEL_PARAM run;
    Plot2dWindow window("/tmp", "Phase", run, nullptr);
    auto item
        = Item(106, { "Phase", "m", "m/s", "0", "0", "-1.5", "1.5", "-8", "8" }, { 1, kPointSize });
    window.AddNew2dData(item.get(), 1, 0, uint64_t(points));
    window.ResetPlots();
    window.resize(820, 900);
    for (int64_t i = 0; i < points; ++i) {
        const QPointF p = Spiral(i);
        const float xy[2] = { float(p.x()), float(p.y()) };
        window.AppendData(0, uint64_t(i) * kStepNs, const_cast<float*>(xy));
    }
    window.View()->UpdatePlot();
    Plot2dDraw* surface = window.View()->Form().draw_wgt;
    surface->resize(k2dSide, k2dSide);
    const QColor colour = window.DataSets()[0]->color;
    QImage image(k2dSide, k2dSide, QImage::Format_ARGB32_Premultiplied);

    // The peer: a line with disc scatters of the dots' outer diameter (radius s, pen s).
    QCustomPlot plot;
    plot.resize(k2dSide, k2dSide);
    plot.setNotAntialiasedElements(QCP::aeAll);
    QVector<double> xs, ys;
    xs.resize(int(points));
    ys.resize(int(points));
    for (int64_t i = 0; i < points; ++i) {
        xs[int(i)] = Spiral(i).x();
        ys[int(i)] = Spiral(i).y();
    }
    QCPCurve* curve = new QCPCurve(plot.xAxis, plot.yAxis);
    curve->setData(xs, ys);
    curve->setPen(QPen(colour, 2 * kPointSize));
    curve->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 3 * kPointSize));
    plot.xAxis->setRange(-1.5, 1.5);
    plot.yAxis->setRange(-8, 8);

    // The floor: a pre-drawn dot image per point, placed by the painter.
    QImage dot(4 * kPointSize, 4 * kPointSize, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    {
        QPainter painter(&dot);
        painter.setPen(QPen(colour, kPointSize));
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(2 * kPointSize, 2 * kPointSize), kPointSize, kPointSize);
    }
    std::vector<QPoint> at;
    for (int64_t i = 0; i < points; ++i) {
        const QPointF p = Spiral(i);
        at.emplace_back(int(k2dSide * (p.x() + 1.5) / 3.0) - 2 * kPointSize,
            int(k2dSide - k2dSide * (p.y() + 8) / 16.0) - 2 * kPointSize);
    }

    const std::vector<double> ms = TakeTurns::MedianMilliseconds(state,
        { { nullptr, [&] { surface->render(&image); } },
            { nullptr,
                [&] {
                    QCPPainter painter(&image);
                    plot.toPainter(&painter, k2dSide, k2dSide);
                } },
            { nullptr, [&] {
                 image.fill(Qt::white);
                 QPainter painter(&image);
                 for (const QPoint& p : at)
                     painter.drawImage(p, dot);
             } } });
    g_2d[points] = { ms[0], ms[1], ms[2] };
    state.counters["ours_ms"] = ms[0];
    state.counters["qcustomplot_ms"] = ms[1];
    state.counters["floor_ms"] = ms[2];
}

BENCHMARK(BM_Plot2dPaint)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- 3-D ----

struct Figures3d
{
    double buildMs = 0, frameMs = -1, memoryMiB = 0;
};
struct Pair3d
{
    Figures3d ours, peer;
};
std::map<int64_t, Pair3d> g_3d;

QVector3D Helix(int64_t i, int64_t n)
{
    const double a = 2.0 * M_PI * 8.0 * double(i) / double(n);
    return QVector3D(
        float(80 * std::cos(a)), float(80 * std::sin(a)), float(-80 + 160 * double(i) / double(n)));
}

double Median(std::vector<double> v)
{
    return TakeTurns::Median(std::move(v));
}

// Our side in this process: prints build ms, frame ms and memory growth MiB.
int RunOurs3d(int64_t points)
{
    const double base = ResidentMiB();
    const auto start = std::chrono::steady_clock::now();
    SIM_PANEL_PARAM run;
    Plot3dWindow window("/tmp", "Orbit", run, nullptr);
    auto item = Item(107,
        { "Orbit", "cm", "cm", "cm", "0", "0", "0", "-100", "100", "-100", "100", "-100", "100" },
        { 1, 1, 10, 0 });
    window.AddNew3dData(item.get(), 1, 0, uint64_t(points), 1);
    window.ResetPlots();
    window.resize(600, 700);
    window.show();
    Settle();
    for (int64_t i = 0; i < points; ++i) {
        const QVector3D p = Helix(i, points);
        const float xyz[3] = { p.x(), p.y(), p.z() };
        window.AppendData(0, 1, uint64_t(i + 1) * kStepNs, const_cast<float*>(xyz));
    }
    window.View()->Form().slider_to_time->setValue(999);
    window.UpdateWindow();
    Settle();
    const double build = Ms(std::chrono::steady_clock::now() - start);
    Plot3dSurface* window3d = window.View()->Window3d();
    if (!window3d) {
        std::printf("RESULT %.3f -1 %.3f\n", build, ResidentMiB() - base);
        return 0;
    }
    auto* capture = new Qt3DRender::QRenderCapture;
    Qt3DRender::QFrameGraphNode* graph = window3d->activeFrameGraph();
    graph->setParent(capture);
    window3d->setActiveFrameGraph(capture);
    std::vector<double> frames;
    for (int i = 0; i < 7; ++i) {
        const auto t = std::chrono::steady_clock::now();
        Qt3DRender::QRenderCaptureReply* reply = capture->requestCapture();
        window3d->Kick();
        QElapsedTimer wait;
        wait.start();
        while (!reply->isComplete() && wait.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        delete reply;
        if (i >= 2)
            frames.push_back(Ms(std::chrono::steady_clock::now() - t));
    }
    std::printf("RESULT %.3f %.3f %.3f\n", build, Median(frames), ResidentMiB() - base);
    std::fflush(stdout);
    Plot3dRuntime::MakeThreadRoom();
    return 0;
}

// The peer in this process, the same way.
int RunPeer3d(int64_t points)
{
    const double base = ResidentMiB();
    const auto start = std::chrono::steady_clock::now();
    QtDataVisualization::Q3DScatter graph;
    graph.setShadowQuality(QtDataVisualization::QAbstract3DGraph::ShadowQualityNone);
    graph.axisX()->setRange(-100, 100);
    graph.axisY()->setRange(-100, 100);
    graph.axisZ()->setRange(-100, 100);
    auto* series = new QtDataVisualization::QScatter3DSeries;
    series->setMesh(QtDataVisualization::QAbstract3DSeries::MeshSphere);
    series->setBaseColor(Qt::red);
    series->setItemSize(0.02f); // radius 2 in a cube of 200, as ours
    auto* data = new QtDataVisualization::QScatterDataArray;
    data->resize(int(points));
    for (int64_t i = 0; i < points; ++i)
        (*data)[int(i)].setPosition(Helix(i, points));
    series->dataProxy()->resetArray(data);
    graph.addSeries(series);
    graph.resize(600, 700);
    graph.show();
    Settle();
    const double build = Ms(std::chrono::steady_clock::now() - start);
    std::vector<double> frames;
    for (int i = 0; i < 7; ++i) {
        const auto t = std::chrono::steady_clock::now();
        const QImage image = graph.renderToImage(0, QSize(600, 700));
        if (i >= 2)
            frames.push_back(Ms(std::chrono::steady_clock::now() - t));
    }
    std::printf("RESULT %.3f %.3f %.3f\n", build, Median(frames), ResidentMiB() - base);
    std::fflush(stdout);
    return 0;
}

// One case in a fresh process of this program.
Figures3d RunChild(const QString& side, int64_t points)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
        { QString("--plot3d-case=%1:%2").arg(side).arg(points) });
    Figures3d figures;
    if (!child.waitForFinished(600000))
        return figures;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("RESULT ")) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() >= 4)
                figures = { parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble() };
        }
    return figures;
}

void BM_Plot3d(benchmark::State& state)
{
    const int64_t points = state.range(0);
    std::vector<double> build[2], frame[2], memory[2];
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round)
            for (int k = 0; k < 2; ++k) {
                const int side = (round + k) % 2;
                const Figures3d f = RunChild(side == 0 ? "ours" : "peer", points);
                build[side].push_back(f.buildMs);
                frame[side].push_back(f.frameMs);
                memory[side].push_back(f.memoryMiB);
            }
        state.SetIterationTime(Median(build[0]) / 1000);
    }
    Pair3d& pair = g_3d[points];
    pair.ours = { Median(build[0]), Median(frame[0]), Median(memory[0]) };
    pair.peer = { Median(build[1]), Median(frame[1]), Median(memory[1]) };
}

BENCHMARK(BM_Plot3d)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->UseManualTime()->Unit(
    benchmark::kMillisecond);

void PrintTables()
{
    std::printf(
        "\n2-D plot, 800x800, one data set with lines (medians, ms)\n"
        "   points      ours   QCustomPlot   floor (one image per point, no lines)   goal\n");
    for (const auto& [points, f] : g_2d) {
        const char* goal = points == 40000 ? (f.ours <= 5.0 ? "<= 5 ms: met" : "<= 5 ms: MISSED")
            : points == 100000             ? (f.ours <= 12.0 ? "<= 12 ms: met" : "<= 12 ms: MISSED")
                                           : "";
        std::printf("%9lld %9.3f %12.3f %10.3f                            %s\n",
            static_cast<long long>(points), f.ours, f.peer, f.floor, goal);
    }
    if (g_3d.empty())
        return;
    std::printf(
        "\n3-D plot, 600x700, one data set, software OpenGL (medians of 3 fresh processes)\n"
        "   points   build ms (ours / Q3DScatter)   frame ms (ours / Q3DScatter)   memory "
        "MiB (ours / Q3DScatter)   goal\n");
    for (const auto& [points, p] : g_3d) {
        std::string goal;
        if (points == 10000)
            goal = std::string(p.ours.frameMs <= p.peer.frameMs ? "frame met" : "frame MISSED")
                + (p.ours.memoryMiB <= p.peer.memoryMiB ? ", memory met" : ", memory MISSED");
        if (points == 100000)
            goal = p.ours.frameMs > 0 ? "builds and draws" : "NO FRAME";
        std::printf("%9lld %12.1f / %-12.1f %14.1f / %-12.1f %14.1f / %-12.1f %s\n",
            static_cast<long long>(points), p.ours.buildMs, p.peer.buildMs, p.ours.frameMs,
            p.peer.frameMs, p.ours.memoryMiB, p.peer.memoryMiB, goal.c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = argv[i];
        if (arg.startsWith("--plot3d-case=")) {
            const QStringList parts = arg.mid(14).split(':');
            QApplication app(argc, argv);
            const int64_t points = parts.value(1).toLongLong();
            return parts.value(0) == "ours" ? RunOurs3d(points) : RunPeer3d(points);
        }
    }
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!display)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!display || !Plot3dRuntime::CanRender())
        benchmark::RegisterBenchmark("no OpenGL: 3-D left out", [](benchmark::State& s) {
            for (auto _ : s) { }
        });
    benchmark::RunSpecifiedBenchmarks();
    PrintTables();
    return 0;
}
