// The 2-D and 3-D plot windows at the sizes a run gives them.
//   2-D: 10^3, 10^4 and 4x10^4 points of one data set: the refresh (time window and display
//        states under the data lock) and the painting of a 800x800 plot into an image.
//   3-D: 10^2, 10^3 and 10^4 points: building the entities, the memory they take (resident set
//        growth) and the time per rendered frame with every point shown. The window keeps at
//        most Plot3dWindow::kMaxPoints points per data set, so the 10^4 case builds its
//        records' entities directly through the view, as the window does for each record.
// Run under an X server with OpenGL for the frames (otherwise they are left out):
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_plots
#include "app/core/SimPanelParam.h"
#include "app/core/UiPnlData.h"
#include "app/views/plots/Plot2dData.h"
#include "app/views/plots/Plot2dDraw.h"
#include "app/views/plots/Plot2dWgt.h"
#include "app/views/plots/Plot2dWindow.h"
#include "app/views/plots/Plot3dData.h"
#include "app/views/plots/Plot3dEntities.h"
#include "app/views/plots/Plot3dRuntime.h"
#include "app/views/plots/Plot3dWgt.h"
#include "app/views/plots/Plot3dWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DExtras/Qt3DWindow>
#include <Qt3DRender/QFrameGraphNode>
#include <Qt3DRender/QRenderCapture>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint64_t kStepNs = 1000000;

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

struct Figures2d
{
    double updateMs = 0;
    double paintMs = 0;
};
std::map<int64_t, Figures2d> g_2d;

// A decaying spiral, as the example's phase portrait draws it.
void Fill2d(Plot2dWindow& window, int64_t points)
{
    for (int64_t i = 0; i < points; ++i) {
        const double t = double(i) * 1e-3;
        const float xy[2] = { float(std::exp(-0.1 * t) * std::cos(6.3 * t)),
            float(-6.3 * std::exp(-0.1 * t) * std::sin(6.3 * t)) };
        window.AppendData(0, uint64_t(i) * kStepNs, const_cast<float*>(xy));
    }
}

std::unique_ptr<Plot2dWindow> Make2d(int64_t points, std::unique_ptr<UI_PNL_ITEM_STRUCT>& item)
{
    SIM_PANEL_PARAM run;
    auto window = std::make_unique<Plot2dWindow>("/tmp", "Phase", run, nullptr);
    item = Item(106, { "Phase", "m", "m/s", "0", "0", "-1.5", "1.5", "-8", "8" }, { 1, 2 });
    window->AddNew2dData(item.get(), 1, 0, uint64_t(points));
    window->ResetPlots();
    window->resize(820, 900);
    Fill2d(*window, points);
    return window;
}

void BM_Plot2dUpdate(benchmark::State& state)
{
    std::unique_ptr<UI_PNL_ITEM_STRUCT> item;
    auto window = Make2d(state.range(0), item);
    Plot2dWgt* view = window->View();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        view->UpdatePlot();
        total += Ms(std::chrono::steady_clock::now() - start);
    }
    g_2d[state.range(0)].updateMs = total / double(state.iterations());
}

void BM_Plot2dPaint(benchmark::State& state)
{
    std::unique_ptr<UI_PNL_ITEM_STRUCT> item;
    auto window = Make2d(state.range(0), item);
    window->View()->UpdatePlot();
    Plot2dDraw* surface = window->View()->Form().draw_wgt;
    surface->resize(800, 800);
    QImage image(surface->size(), QImage::Format_ARGB32_Premultiplied);
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        surface->render(&image);
        total += Ms(std::chrono::steady_clock::now() - start);
    }
    g_2d[state.range(0)].paintMs = total / double(state.iterations());
}

struct Figures3d
{
    double buildMs = 0;
    double memoryMiB = 0;
    double frameMs = -1; // none without OpenGL
    bool direct = false;
};
std::map<int64_t, Figures3d> g_3d;

struct Scene3d
{
    std::unique_ptr<UI_PNL_ITEM_STRUCT> item;
    std::unique_ptr<Plot3dWindow> window;
    std::vector<Qt3DCore::QTransform*> directSpheres;
};

// A helix through the cube, every point inside the shown window.
QVector3D Helix(int64_t i, int64_t n)
{
    const double a = 2.0 * M_PI * 8.0 * double(i) / double(n);
    return QVector3D(
        float(80 * std::cos(a)), float(80 * std::sin(a)), float(-80 + 160 * double(i) / double(n)));
}

// Builds a window with `points` records: through AddNew3dData up to the window's cap, else with
// a small data set and the records' entities made directly.
void Build3d(Scene3d& scene, int64_t points)
{
    SIM_PANEL_PARAM run;
    scene.window = std::make_unique<Plot3dWindow>("/tmp", "Orbit", run, nullptr);
    const bool direct = uint64_t(points) > Plot3dWindow::kMaxPoints;
    scene.item = Item(107,
        { "Orbit", "cm", "cm", "cm", "0", "0", "0", "-100", "100", "-100", "100", "-100", "100" },
        { 1, 1, 10, 0 });
    scene.window->AddNew3dData(scene.item.get(), 1, 0, direct ? 1 : uint64_t(points), 1);
    if (direct) {
        Plot3dWgt* view = scene.window->View();
        for (int64_t i = 0; i < points; ++i) {
            view->AddEntity(Qt::red, 0, 10.0f);
            scene.directSpheres.push_back(
                qobject_cast<Qt3DCore::QTransform*>(view->AddEntity(Qt::red, 3, 2.0f)));
        }
    }
    scene.window->ResetPlots();
}

void Show3d(Scene3d& scene, int64_t points)
{
    if (scene.directSpheres.empty()) {
        for (int64_t i = 0; i < points; ++i) {
            const QVector3D p = Helix(i, points);
            const float xyz[3] = { p.x(), p.y(), p.z() };
            scene.window->AppendData(0, 1, uint64_t(i + 1) * kStepNs, const_cast<float*>(xyz));
        }
        scene.window->UpdateWindow();
    } else {
        for (size_t i = 0; i < scene.directSpheres.size(); ++i) {
            Qt3DCore::QTransform* sphere = scene.directSpheres[i];
            sphere->setTranslation(Helix(int64_t(i), points));
            Plot3D_EntityOf(sphere)->setEnabled(true);
        }
    }
}

// Mean ms per frame over `frames` rendered frames (after two to warm up), by render captures.
double FrameMs(Plot3dWgt& view, int frames)
{
    Qt3DExtras::Qt3DWindow* window = view.Window3d();
    if (!window)
        return -1;
    auto* capture = new Qt3DRender::QRenderCapture;
    Qt3DRender::QFrameGraphNode* graph = window->activeFrameGraph();
    graph->setParent(capture);
    window->setActiveFrameGraph(capture);
    auto one = [capture] {
        Qt3DRender::QRenderCaptureReply* reply = capture->requestCapture();
        QElapsedTimer wait;
        wait.start();
        while (!reply->isComplete() && wait.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        delete reply;
    };
    one();
    one();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        one();
    return Ms(std::chrono::steady_clock::now() - start) / frames;
}

void BM_Plot3dBuild(benchmark::State& state)
{
    const int64_t points = state.range(0);
    Figures3d& figures = g_3d[points];
    figures.direct = uint64_t(points) > Plot3dWindow::kMaxPoints;
    double build = 0, memory = 0;
    for (auto _ : state) {
        Scene3d scene;
        const double before = ResidentMiB();
        const auto start = std::chrono::steady_clock::now();
        Build3d(scene, points);
        scene.window->resize(600, 700);
        scene.window->show();
        Settle();
        build += Ms(std::chrono::steady_clock::now() - start);
        memory += ResidentMiB() - before;
        state.PauseTiming();
        scene.window.reset();
        Settle();
        state.ResumeTiming();
    }
    figures.buildMs = build / double(state.iterations());
    figures.memoryMiB = memory / double(state.iterations());
}

void BM_Plot3dFrame(benchmark::State& state)
{
    const int64_t points = state.range(0);
    Scene3d scene;
    Build3d(scene, points);
    scene.window->resize(600, 700);
    scene.window->show();
    Settle();
    Show3d(scene, points);
    double total = 0;
    int rounds = 0;
    for (auto _ : state) {
        const double ms = FrameMs(*scene.window->View(), 5);
        if (ms < 0) {
            state.SkipWithError("no OpenGL: no frames");
            break;
        }
        total += ms;
        ++rounds;
    }
    if (rounds)
        g_3d[points].frameMs = total / rounds;
}

BENCHMARK(BM_Plot2dUpdate)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plot2dPaint)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plot3dBuild)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plot3dFrame)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n2-D plot, one data set, 800x800    update ms   paint ms\n");
    for (const auto& [points, f] : g_2d)
        std::printf("%8lld points                    %9.3f  %9.3f\n",
            static_cast<long long>(points), f.updateMs, f.paintMs);
    std::printf("\n3-D plot, one data set            build ms   memory MiB   frame ms\n");
    for (const auto& [points, f] : g_3d) {
        char frame[32] = "no OpenGL";
        if (f.frameMs >= 0)
            std::snprintf(frame, sizeof(frame), "%9.2f", f.frameMs);
        std::printf("%8lld points%-19s %9.1f  %11.1f  %s\n", static_cast<long long>(points),
            f.direct ? " (direct)" : "", f.buildMs, f.memoryMiB, frame);
    }
    return 0;
}
