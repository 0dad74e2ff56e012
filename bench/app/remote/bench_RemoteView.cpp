// The remote view over loopback TCP: frames per second per client and request-to-reply
// latency (p50, p99) for 1 and 4 clients, scales 25, 50 and 100, JPEG qualities 10, 50 and 90,
// without and with the cipher, beside a floor measured in the same run: the grab, scale and
// encode of the same window with the same JPEG library (Qt's), on the GUI thread, no link.
//
// The window is a 1280x800 panel-like window (tool column, tabs, controls, meters, a text
// terminal and a drawn curve). Each client requests its next frame as soon as its reply is in
// (no request interval). Within each benchmark the floor and the server take turns (three
// turns each, medians reported). "server_ms" is the server's own time per frame (request read
// to reply sent, GUI hop and grab included), "ratio" that over the floor. The table at the end
// holds the goals' case (scale 50, quality 50).
//
// Needs a display the grab can read, such as Xvfb:
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench_remote_view
#include "app/remote/RtvClientServer.h"
#include "app/remote/logic/RtvProtocol.h"
#include "app/remote/logic/RtvReplyHeader.h"
#include "app/remote/logic/RtvRequest.h"
#include "io/link/QorvNet.h"

#include <QApplication>
#include <QDial>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLCDNumber>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTcpServer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Odd on purpose for Median: with three turns the middle one is a real measurement, and one
// disturbed turn can't move it past its neighbours.
constexpr int kTurns = 3;
constexpr int kFloorFrames = 15;
constexpr auto kServerTurn = std::chrono::milliseconds(1500);
// Server and clients are both given this same string, whether or not the case uses the cipher.
const char* kPassPhrase = "benchmark pass phrase";

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Nearest-rank percentile: the result is always one of the measured values, never an
// interpolation. With 10 values, p = 0.99 gives ceil(9.9) - 1 = 9, the largest. An empty set gives
// 0. The vector is taken by value because sorting reorders it, and BM_RemoteView asks for two
// percentiles of the same latencies.
double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, size_t(std::ceil(p * double(values.size())) - 1));
    return values[at];
}

// For an even count this is the lower of the two middle values, not their mean: 4 values give
// index ceil(2) - 1 = 1.
double Median(std::vector<double> values)
{
    return Percentile(std::move(values), 0.5);
}

// Draws three damped sine curves over a grid, so that the grabbed picture has thin slanted
// coloured lines to encode beside the flat areas of the controls.
class CurveWidget : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(170, 170, 170));
        painter.setPen(QColor(120, 120, 120));
        for (int x = 0; x < width(); x += width() / 8)
            painter.drawLine(x, 0, x, height());
        const QColor colours[] = { Qt::red, Qt::green, Qt::blue };
        for (int c = 0; c < 3; ++c) {
            painter.setPen(QPen(colours[c], 2));
            QPointF previous;
            for (int x = 0; x < width(); ++x) {
                // The swing is at most a third of the height around the middle, so the curves stay
                // between 1/6 and 5/6 of it. The divisors 18, 25 and 32 give periods of about 113,
                // 157 and 201 pixels, and the decay leaves about 37% of the swing at x = 600.
                const QPointF point(x,
                    height() / 2.0
                        + (height() / 3.0) * std::exp(-x / 600.0) * std::sin(x / (18.0 + 7 * c)));
                // The first column has no predecessor; without this test a stray line would start
                // at the widget's origin.
                if (x > 0)
                    painter.drawLine(previous, point);
                previous = point;
            }
        }
    }
};

// A window that looks like a panel, 1280x800 at the screen's corner.
std::unique_ptr<QWidget> MakePanel()
{
    // The layouts and the tab widget take the bare pointers made below as children, so this one
    // owner frees the whole tree.
    auto window = std::make_unique<QWidget>();
    auto* outer = new QHBoxLayout(window.get());
    auto* tools = new QVBoxLayout;
    for (const char* name : { "Run", "Pause", "Stop", "About", "Exit" }) {
        auto* button = new QPushButton(name);
        button->setFixedSize(84, 84);
        tools->addWidget(button);
    }
    tools->addStretch();
    outer->addLayout(tools);
    auto* tabs = new QTabWidget;
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // Four columns, each control at a different value (dials 10, 30, 50, 70; bars 30, 45, 60, 75),
    // so the columns don't look alike.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(new QLabel(QString("Channel %1 (V)").arg(i)), 0, i);
        auto* dial = new QDial;
        dial->setValue(20 * i + 10);
        grid->addWidget(dial, 1, i);
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setValue(25 * i);
        grid->addWidget(slider, 2, i);
        auto* lcd = new QLCDNumber(7);
        lcd->display(3.14159 * (i + 1));
        grid->addWidget(lcd, 3, i);
        auto* bar = new QProgressBar;
        bar->setValue(30 + 15 * i);
        grid->addWidget(bar, 4, i);
    }
    // The curve spans columns 0 to 2; the terminal takes column 3 of the same row, which gets the
    // spare height.
    grid->addWidget(new CurveWidget, 5, 0, 1, 3);
    auto* text = new QPlainTextEdit;
    for (int line = 0; line < 30; ++line)
        text->appendPlainText(QString(">t=%1.0 s x=%2 m").arg(line).arg(std::cos(line), 0, 'f', 3));
    grid->addWidget(text, 5, 3);
    grid->setRowStretch(5, 1);
    for (const char* name : { "Oscillator", "Inputs", "Data", "Plots" })
        tabs->addTab(name == QString("Oscillator") ? page : new QWidget, name);
    outer->addWidget(tabs, 1);
    window->setGeometry(0, 0, 1280, 800);
    window->show();
    // Showing, laying out and painting happen through events, and no event loop runs yet. These
    // rounds let the window reach the screen before the first grab.
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    return window;
}

// Not owned: main holds the panel and sets this before the benchmarks run, since benchmark
// functions can't be handed it as an argument.
QWidget* g_panel = nullptr;

// Looks for four consecutive ports, because client c connects to base + c and a case has up to
// four clients. Returns 0 when no such block is found, which the caller must test.
int FreeBasePort()
{
    for (int base = 47000; base < 60000; base += 4) {
        bool free = true;
        for (int port = base; port < base + 4 && free; ++port) {
            // Lives for one pass only, so its port is released again before the server binds it.
            QTcpServer probe;
            free = probe.listen(QHostAddress::LocalHost, quint16(port));
        }
        if (free)
            return base;
    }
    return 0;
}

// Written by one client thread alone and read by ServerTurn only after that thread is joined,
// hence no lock.
struct ClientFigures
{
    int frames = 0;
    std::vector<double> latencyMs;
    bool failed = false;
};

// One client on its own thread: a request, its reply, the next request, until the end.
void RunClient(
    int port, bool cipher, int scale, int quality, Clock::time_point end, ClientFigures& figures)
{
    QorvNet link(cipher ? 1 : 0, kPassPhrase, true, 0);
    link.InitClient(0, "127.0.0.1", port, 2000);
    link.SendBuf(2048);
    link.RecvBuf(5000000);
    link.WaitForConnection(5000);
    RtvRequest request;
    request.scale = scale;
    request.quality = quality;
    while (Clock::now() < end) {
        EncodeRtvRequest(request, link.SendBuf(RtvProtocol::kRequestSize));
        // Taken after the encoding, so the latency runs from the send to the parsed reply.
        const auto sent = Clock::now();
        if (link.SendData(0, RtvProtocol::kRequestSize, 0) != RtvProtocol::kRequestSize) {
            figures.failed = true;
            return;
        }
        for (;;) {
            uint8_t type = 0;
            uint8_t* payload = nullptr;
            const int64_t length = link.RecvData(type, payload);
            // Anything shorter than a reply header counts as "nothing yet" and the poll goes on.
            if (length >= RtvProtocol::kReplyHeaderSize) {
                RtvReplyHeader header;
                // A reply that doesn't parse marks the client as failed but doesn't stop it; the
                // flag later discards the whole case.
                if (ParseRtvReply(payload, length, header, nullptr) <= 0)
                    figures.failed = true;
                break;
            }
            if (Clock::now() - sent > std::chrono::seconds(5)) {
                figures.failed = true;
                return;
            }
            // The polling pause keeps the clients from taking a core each from the server, and
            // sets the grain of the latency figures: a reply may lie waiting for about this long.
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        figures.latencyMs.push_back(Ms(Clock::now() - sent));
        ++figures.frames;
    }
}

// One server turn over all its clients: the latencies are pooled, and one failed client fails the
// turn.
struct Turn
{
    double fpsPerClient = 0; // the slowest client's
    std::vector<double> latencyMs;
    double serverMs = 0;
    bool failed = false;
};

// Runs the clients on their own threads while the calling GUI thread keeps serving events. Must be
// called on the GUI thread.
Turn ServerTurn(RtvClientServer& server, int base, int clients, bool cipher, int scale, int quality)
{
    const RtvClientServer::TurnTimes before = server.ServerTurnTimes();
    const auto start = Clock::now();
    const auto end = start + kServerTurn;
    // Sized once before the threads start: each holds a reference to its element, which a growing
    // vector would invalidate.
    std::vector<ClientFigures> figures(static_cast<size_t>(clients));
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back(
            RunClient, base + c, cipher, scale, quality, end, std::ref(figures[size_t(c)]));
    std::atomic<int> running { clients };
    // Joining here on the GUI thread would block the grabs the clients wait for, so a separate
    // thread joins them and then clears the flag that ends the event loop below.
    std::thread watcher([&] {
        for (auto& thread : threads)
            thread.join();
        running.store(0);
    });
    while (running.load() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1); // the grabs happen here
    watcher.join();
    // The real elapsed time, connecting and the last replies after the end included. 45 frames in
    // 1.5 s give 30 fps.
    const double seconds = Ms(Clock::now() - start) / 1000.0;
    Turn turn;
    turn.fpsPerClient = 1e9;
    for (const ClientFigures& f : figures) {
        turn.fpsPerClient = std::min(turn.fpsPerClient, f.frames / seconds);
        turn.latencyMs.insert(turn.latencyMs.end(), f.latencyMs.begin(), f.latencyMs.end());
        turn.failed = turn.failed || f.failed;
    }
    const RtvClientServer::TurnTimes after = server.ServerTurnTimes();
    const uint64_t turns = after.turns - before.turns;
    // The server's counters run on across turns, so the difference belongs to this turn:
    // 300,000,000 ns over 100 requests is 3 ms.
    turn.serverMs = turns ? double(after.totalNs - before.totalNs) / 1e6 / double(turns) : 0;
    return turn;
}

// The floor: what one frame costs without the link, on the GUI thread.
double FloorMs(int scale, int quality)
{
    std::vector<double> times;
    QByteArray jpeg;
    for (int i = 0; i < kFloorFrames; ++i) {
        const auto start = Clock::now();
        QImage grab;
        RtvClientServer::GrabScreen(g_panel, grab, false);
        const QImage scaled = RtvClientServer::ScaleImage(grab, scale);
        RtvClientServer::ImageToByteArray(scaled, jpeg, quality, "JPG");
        times.push_back(Ms(Clock::now() - start));
        benchmark::DoNotOptimize(jpeg.data());
    }
    return Median(times);
}

struct Result
{
    double fps = 0;
    double p50 = 0;
    double p99 = 0;
    double floorMs = 0;
    double serverMs = 0;
};
// Keyed by clients, cipher, scale, quality, in that order; PrintGoals looks cases up with the same
// order.
std::map<std::tuple<int, int, int, int>, Result> g_results;

void BM_RemoteView(benchmark::State& state)
{
    const int clients = int(state.range(0));
    const bool cipher = state.range(1) != 0;
    const int scale = int(state.range(2));
    const int quality = int(state.range(3));
    const int base = FreeBasePort();
    RtvClientServer server(g_panel);
    server.UpdateSettings(false, 100, 10, 50, 2000);
    server.SetControlEnabled(true);
    server.SetPassPhrase(kPassPhrase);
    // The port is tested first, so InitServer is never called without a free block.
    if (base == 0 || !server.InitServer("127.0.0.1", base, cipher, true, g_panel)) {
        state.SkipWithError("the server did not start");
        return;
    }
    Result result;
    for (auto _ : state) {
        std::vector<double> floors, fps, servers, latencies;
        for (int t = 0; t < kTurns; ++t) {
            // Floor and server alternate, so a slow drift in the machine's speed touches both
            // sides of the ratio.
            floors.push_back(FloorMs(scale, quality));
            const Turn turn = ServerTurn(server, base, clients, cipher, scale, quality);
            // Leaves before anything is stored, so a failed case has no entry in g_results and no
            // line in the goals table.
            if (turn.failed) {
                state.SkipWithError("a client got no reply");
                return;
            }
            fps.push_back(turn.fpsPerClient);
            servers.push_back(turn.serverMs);
            latencies.insert(latencies.end(), turn.latencyMs.begin(), turn.latencyMs.end());
        }
        // Rates and costs are medians of the turns, while the percentiles come from all latencies
        // of all turns together, which gives the p99 more samples.
        result = Result { Median(fps), Percentile(latencies, 0.5), Percentile(latencies, 0.99),
            Median(floors), Median(servers) };
        // The nominal time, 1500 ms x 3 = 4.5 s; the floor's share isn't counted.
        state.SetIterationTime(Ms(kServerTurn) * kTurns / 1000.0);
    }
    state.counters["fps_per_client"] = result.fps;
    state.counters["p50_ms"] = result.p50;
    state.counters["p99_ms"] = result.p99;
    state.counters["floor_ms"] = result.floorMs;
    state.counters["server_ms"] = result.serverMs;
    state.counters["ratio"] = result.floorMs > 0 ? result.serverMs / result.floorMs : 0;
    g_results[{ clients, cipher ? 1 : 0, scale, quality }] = result;
}

// The argument order must match the state.range indices above. The product makes 2 x 2 x 3 x 3 =
// 36 cases.
BENCHMARK(BM_RemoteView)
    ->ArgNames({ "clients", "cipher", "scale", "quality" })
    ->ArgsProduct({ { 1, 4 }, { 0, 1 }, { 25, 50, 100 }, { 10, 50, 90 } })
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void PrintGoals()
{
    std::printf(
        "\nGoals at 1280x800, scale 50, quality 50 (fps per client, p99 ms, server/floor):\n");
    for (int cipher : { 0, 1 }) {
        for (int clients : { 1, 4 }) {
            const auto found = g_results.find({ clients, cipher, 50, 50 });
            // A case left out by a command-line filter or skipped with an error is passed over.
            if (found == g_results.end())
                continue;
            const Result& r = found->second;
            const bool fpsMet = r.fps >= (clients == 1 ? 30 : 15);
            // The latency goal applies to a single client only; with four, the column reads "met"
            // whatever the p99.
            const bool p99Met = clients != 1 || r.p99 <= 50;
            const double ratio = r.floorMs > 0 ? r.serverMs / r.floorMs : 0;
            std::printf("  %d client(s), %s: %.1f fps (%s), p50 %.1f ms, p99 %.1f ms (%s), server "
                        "%.2f ms / floor %.2f ms = %.2f (%s)\n",
                clients, cipher ? "cipher" : "plain", r.fps, fpsMet ? "met" : "NOT met", r.p50,
                r.p99, p99Met ? "met" : "NOT met", r.serverMs, r.floorMs, ratio,
                ratio <= 1.3 ? "met" : "NOT met");
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Needs the application object, and is declared after it so that the widgets are destroyed
    // first.
    const std::unique_ptr<QWidget> panel = MakePanel();
    g_panel = panel.get();
    QImage probe;
    // One trial grab up front, so that a display that can't be read ends the program with a clear
    // message before any case runs.
    if (!RtvClientServer::GrabScreen(g_panel, probe, false)) {
        std::fprintf(stderr,
            "bench_remote_view: the screen cannot be grabbed here (run it "
            "under an X server, for example xvfb-run)\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintGoals();
    return 0;
}
