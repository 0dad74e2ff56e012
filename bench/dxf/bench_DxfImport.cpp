// Times DxfFileRead::Import on generated drawings beside the parse floor: dxflib reading the same
// file into an adapter that does nothing. Prints each import's time as a multiple of that floor,
// and the same for Debian's librecad-data drawings as a whole (import and parse in turns).
// Drawings: "mixed" (lines, polylines, circles, arcs and texts) of n thousand entities of each
// kind (the last column then reads per thousand), and "hatched" with n closed squares, each under a
// solid hatch (hatch resolution walks every polyline for every hatch, so this one grows with n
// squared).

#include "bench/support/RunWithReporter.h"
#include "dxf/DxfFileRead.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Stays empty unless BM_Corpus_ImportBesideParse runs to its end, so a filtered run prints no
// corpus row.
std::function<void()> g_corpusLine; // the corpus row, printed after the tables

// Writes a DXF file as a stream of group pairs. The constructor opens the ENTITIES section and the
// destructor closes it, so the drawing is complete on disk only once the writer has been
// destroyed.
class DrawingWriter
{
public:
    explicit DrawingWriter(const std::string& path)
        : m_file(std::fopen(path.c_str(), "w"))
    {
        Group(0, "SECTION");
        Group(2, "ENTITIES");
    }
    ~DrawingWriter()
    {
        Group(0, "ENDSEC");
        Group(0, "EOF");
        std::fclose(m_file);
    }
    void Group(int code, const std::string& value)
    {
        std::fprintf(m_file, "%d\n%s\n", code, value.c_str());
    }
    // An int argument would land in this overload and be written as "4.000000", which is why
    // integer groups are passed as strings.
    void Group(int code, double value) { std::fprintf(m_file, "%d\n%.6f\n", code, value); }
    void Entity(const char* kind, int colour)
    {
        Group(0, kind);
        Group(8, "0");
        // Group 420 holds the 24-bit colour as one decimal number: 0xFF0000 is written as
        // 16711680.
        Group(420, std::to_string(colour));
    }
    void Square(double x, double y, double side)
    {
        Entity("LWPOLYLINE", 0xFF0000);
        Group(90, "4");
        // Flag 1 closes the polyline, so four vertices give four sides without repeating the first
        // corner.
        Group(70, "1");
        for (const auto& [cx, cy] : Corners(x, y, side)) {
            Group(10, cx);
            Group(20, cy);
        }
    }
    // Order matters here, because DXF reuses codes: 10/20 before the boundary data is the
    // elevation point, while after a 72 it is the start of an edge. The hatch has one boundary
    // path (91) of four edges (93), each a straight line (72 = 1).
    void SquareHatch(double x, double y, double side)
    {
        Entity("HATCH", 0x00C800);
        Group(10, 0.0);
        Group(20, 0.0);
        Group(30, 0.0);
        Group(2, "SOLID");
        Group(70, "1");
        Group(71, "0");
        Group(91, "1");
        Group(92, "1");
        Group(93, "4");
        const auto corners = Corners(x, y, side);
        for (int i = 0; i < 4; ++i) {
            Group(72, "1");
            Group(10, corners[i].first);
            Group(20, corners[i].second);
            // The modulo closes the loop: edge 3 runs from corner 3 back to corner 0.
            Group(11, corners[(i + 1) % 4].first);
            Group(21, corners[(i + 1) % 4].second);
        }
        Group(97, "0");
        Group(75, "0");
        Group(76, "1");
        Group(98, "0");
    }

private:
    // Counter-clockwise from the lower left. Square and SquareHatch both take their points from
    // here, so a hatch boundary matches its polyline exactly when given the same arguments.
    static std::array<std::pair<double, double>, 4> Corners(double x, double y, double side)
    {
        return { { { x, y }, { x + side, y }, { x + side, y + side }, { x, y + side } } };
    }
    FILE* m_file;
};

std::string MixedDrawing(const QTemporaryDir& dir, int thousands)
{
    const std::string path
        = dir.filePath(QStringLiteral("mixed%1.dxf").arg(thousands)).toStdString();
    DrawingWriter w(path);
    for (int i = 0; i < thousands * 1000; ++i) {
        // Integer division lays the entities out in rows of 100: i = 250 gives x = 50, y = 2. Each
        // pass writes five entities, so thousands = 10 makes 50,000.
        const double x = i % 100, y = i / 100;
        w.Entity("LINE", 0x0000FF);
        w.Group(10, x);
        w.Group(20, y);
        w.Group(11, x + 0.5);
        w.Group(21, y + 0.5);
        w.Square(x, y, 0.4);
        w.Entity("CIRCLE", 0x00FF00);
        w.Group(10, x);
        w.Group(20, y);
        w.Group(40, 0.3);
        w.Entity("ARC", 0x00FF00);
        w.Group(10, x);
        w.Group(20, y);
        w.Group(40, 0.2);
        w.Group(50, 10.0);
        w.Group(51, 80.0);
        w.Entity("TEXT", 0x000000);
        w.Group(10, x);
        w.Group(20, y);
        w.Group(40, 0.1);
        w.Group(1, "label " + std::to_string(i));
    }
    // The writer is destroyed on return, so the trailer is written and the file closed before the
    // caller can read it.
    return path;
}

std::string HatchedDrawing(const QTemporaryDir& dir, int hatches)
{
    const std::string path
        = dir.filePath(QStringLiteral("hatched%1.dxf").arg(hatches)).toStdString();
    DrawingWriter w(path);
    for (int i = 0; i < hatches; ++i) {
        w.Square(2.0 * (i % 100), 2.0 * (i / 100), 1.0);
    }
    // Uses the same positions as the loop above, so hatch i lies on square i. With a step of 2 and
    // a side of 1, neighbours never touch: i = 250 sits at (100, 4) in both loops.
    for (int i = 0; i < hatches; ++i) {
        w.SquareHatch(2.0 * (i % 100), 2.0 * (i / 100), 1.0);
    }
    return path;
}

// Created on first use and removed with its drawings when the program exits.
QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Writes each drawing once and hands the same file to the import and its parse floor. An empty
// string marks an entry not yet made, and the returned reference stays valid because std::map does
// not move its elements on insertion.
const std::string& Drawing(bool hatched, int n)
{
    static std::map<std::pair<bool, int>, std::string> made;
    auto& path = made[{ hatched, n }];
    if (path.empty())
        path = hatched ? HatchedDrawing(Folder(), n) : MixedDrawing(Folder(), n);
    return path;
}

void Import(benchmark::State& state, bool hatched)
{
    // Fetched before the loop, so writing the drawing is not timed.
    const std::string& path = Drawing(hatched, int(state.range(0)));
    for (auto _ : state) {
        DxfFileRead reader;
        reader.Import(QString::fromStdString(path), 1, 0, 0, 0, 0, 0);
        if (!reader.imported)
            state.SkipWithError("drawing not imported");
        benchmark::DoNotOptimize(reader.polygons.size());
    }
}

void ParseFloor(benchmark::State& state, bool hatched)
{
    const std::string& path = Drawing(hatched, int(state.range(0)));
    for (auto _ : state) {
        DL_CreationAdapter nothing;
        DL_Dxf dxf;
        benchmark::DoNotOptimize(dxf.in(path, &nothing));
    }
}

// Finalize rebuilds the names of these four functions from "BM_Import_" or "BM_ParseFloor_" plus
// the kind; renaming one drops its rows from the ratio table.
void BM_Import_Mixed(benchmark::State& s)
{
    Import(s, false);
}
void BM_ParseFloor_Mixed(benchmark::State& s)
{
    ParseFloor(s, false);
}
void BM_Import_Hatched(benchmark::State& s)
{
    Import(s, true);
}
void BM_ParseFloor_Hatched(benchmark::State& s)
{
    ParseFloor(s, true);
}

BENCHMARK(BM_Import_Mixed)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFloor_Mixed)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
// The hatch counts of the scaling rows, the same for the import and its parse floor.
void HatchCounts(benchmark::internal::Benchmark* b)
{
    for (int n : { 250, 500, 1000, 2000, 4000 })
        b->Arg(n);
}

// Each count is double the one before, so work growing with n squared doubles the table's last
// column from row to row, while linear work leaves it level.
BENCHMARK(BM_Import_Hatched)->Apply(HatchCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseFloor_Hatched)->Apply(HatchCounts)->Unit(benchmark::kMillisecond);

// Debian's librecad-data drawings (QORV_DXF_CORPUS names another folder), sorted by path.
const std::vector<std::string>& CorpusFiles()
{
    // Runs once, on the first call; later changes to the environment variable have no effect.
    static const std::vector<std::string> files = [] {
        const QByteArray setting = qgetenv("QORV_DXF_CORPUS");
        const QString folder = setting.isEmpty() ? QStringLiteral("/usr/share/librecad")
                                                 : QString::fromLocal8Bit(setting);
        QStringList found;
        QDirIterator it(folder, { QStringLiteral("*.dxf"), QStringLiteral("*.DXF") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(it.next());
        found.sort();
        std::vector<std::string> paths;
        for (const QString& file : found)
            paths.push_back(file.toStdString());
        return paths;
    }();
    return files;
}

// Counts only the calling thread, so time spent blocked or preempted is left out, and so would be
// any work done on another thread.
double CpuSeconds()
{
    timespec used {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return double(used.tv_sec) + double(used.tv_nsec) * 1e-9;
}

double ImportCorpus()
{
    const double start = CpuSeconds();
    for (const std::string& path : CorpusFiles()) {
        DxfFileRead reader;
        reader.Import(QString::fromLatin1(path.c_str()), 1, 0, 0, 0, 0, 0);
        benchmark::DoNotOptimize(reader.polygons.size());
    }
    return CpuSeconds() - start;
}

double ParseCorpus()
{
    const double start = CpuSeconds();
    for (const std::string& path : CorpusFiles()) {
        DL_CreationAdapter nothing;
        DL_Dxf dxf;
        benchmark::DoNotOptimize(dxf.in(path, &nothing));
    }
    return CpuSeconds() - start;
}

// The whole corpus imported beside dxflib's bare parse of the same files, in turns (the side
// that starts alternating), each turn one pass over every drawing; medians of the CPU seconds.
void BM_Corpus_ImportBesideParse(benchmark::State& state)
{
    // This first call also scans the folder, which keeps the scan out of the first timed pass.
    if (CorpusFiles().empty()) {
        state.SkipWithError("no librecad-data drawings (apt-get install librecad-data)");
        return;
    }
    std::vector<double> import, parse;
    for (auto _ : state) {
        for (int turn = 0; turn < 5; ++turn) {
            for (int k = 0; k < 2; ++k) {
                // Turn 0 imports first, turn 1 parses first, and so on, so neither side always
                // gets the files already cached by the other. Each side ends with five values.
                if ((turn + k) % 2 == 0)
                    import.push_back(ImportCorpus());
                else
                    parse.push_back(ParseCorpus());
            }
        }
    }
    std::sort(import.begin(), import.end());
    std::sort(parse.begin(), parse.end());
    // Index 5 / 2 = 2 is the third of five sorted values, the true median.
    const double importS = import[import.size() / 2];
    const double parseS = parse[parse.size() / 2];
    state.counters["drawings"] = double(CorpusFiles().size());
    state.counters["import_s"] = importS;
    state.counters["parse_s"] = parseS;
    state.counters["ratio"] = importS / parseS;
    // Captures by value, because it is called from Finalize, long after these locals are gone.
    g_corpusLine = [=] {
        std::printf("\n%-34s %10s %10s %8s %10s\n", "corpus (medians of 5 turns, CPU s)", "import",
            "parse", "ratio", "goal");
        std::printf("%-34s %10.3f %10.3f %8.3f %10s %s\n",
            (std::to_string(CorpusFiles().size()) + " librecad-data drawings").c_str(), importS,
            parseS, importS / parseS, "<= 1.15", importS / parseS <= 1.15 ? "met" : "MISSED");
    };
}
// One iteration is enough, since the body already does its own five turns.
BENCHMARK(BM_Corpus_ImportBesideParse)->Iterations(1)->Unit(benchmark::kSecond);

// Prints the usual table, then each import's CPU time beside the parse floor of the same drawing
// (CPU time: the import is single-threaded and the machine may be shared).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregate rows such as means are skipped. The corpus run must be kept out too: it
            // has no argument, and std::stoi throws on an empty string.
            if (!run.error_occurred && run.run_type == Run::RT_Iteration
                && run.run_name.function_name.rfind("BM_Corpus", 0) != 0)
                m_ms[run.run_name.function_name][std::stoi(run.run_name.args)]
                    = run.GetAdjustedCPUTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-10s %6s %12s %12s %8s %16s\n", "drawing", "n", "import ms", "parse ms",
            "ratio", "beyond parse/n");
        for (const char* kind : { "Mixed", "Hatched" }) {
            // Indexing adds an empty entry for a benchmark that did not run, which the check below
            // then skips.
            const auto& import = m_ms[std::string("BM_Import_") + kind];
            if (import.empty())
                continue;
            const auto& floor = m_ms[std::string("BM_ParseFloor_") + kind];
            for (const auto& [n, ms] : import) {
                const auto parse = floor.find(n);
                if (parse == floor.end())
                    continue;
                // The last column is the time above the floor per n, in microseconds: 30 ms
                // against 10 ms at n = 500 gives 1000 * 20 / 500 = 40 us.
                std::printf("%-10s %6d %12.2f %12.2f %8.2f %13.2f us\n", kind, n, ms, parse->second,
                    ms / parse->second, 1000.0 * (ms - parse->second) / n);
            }
        }
        // Calling an empty std::function would throw.
        if (g_corpusLine)
            g_corpusLine();
    }

private:
    std::map<std::string, std::map<int, double>> m_ms; // benchmark, n: ms per import
};

} // namespace

int main(int argc, char** argv)
{
    return RunWithReporter<RatioReporter>(argc, argv);
}
