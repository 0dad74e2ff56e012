// Converts 1920x1080 frames through SimOLMO_ColorFormatConversion, beside the direct
// cv::cvtColor call that the export makes and beside libyuv's conversion to the same memory
// order. Each iteration runs the three one after the other on the same buffers, in turns, so a
// busy machine slows them alike; the report prints the mean milliseconds and the ratios.
//
// The YUV444 source (packed V, U, Y) takes the library's own arithmetic: it is set beside
// libyuv's planar 4:4:4 conversion, the closest libyuv has, and OpenCV's packed 4:4:4 one.
// OpenCV (and so the export) runs on all cores, libyuv on one: `taskset -c 0` before the
// command compares them on one core.
#include "bench/support/TakeTurns.h"
#include "media/color/ColorFormatConversion.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <libyuv.h>
#include <map>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPixels = kWidth * kHeight;

enum Source { YV12 = 19, UYVY = 20, NV12 = 22, YUV444 = 17 };
enum Destination { ARGB32 = 1, RGB24 = 4 };

struct Pair
{
    int source, destination;
};

const Pair kPairs[] = { { YV12, ARGB32 }, { YV12, RGB24 }, { UYVY, ARGB32 }, { UYVY, RGB24 },
    { NV12, ARGB32 }, { NV12, RGB24 }, { YUV444, ARGB32 }, { YUV444, RGB24 } };

struct Frames
{
    std::vector<unsigned char> source;
    std::vector<unsigned char> destination;
};

Frames MakeFrames(const Pair& p)
{
    const size_t sourceBytes = p.source == UYVY ? 2 * kPixels
        : p.source == YUV444                    ? 3 * kPixels
                                                : kPixels * 3 / 2;
    Frames frames { std::vector<unsigned char>(sourceBytes),
        std::vector<unsigned char>(size_t(p.destination == ARGB32 ? 4 : 3) * kPixels) };
    cv::Mat view(1, int(sourceBytes), CV_8UC1, frames.source.data());
    cv::RNG(1080).fill(view, cv::RNG::UNIFORM, 0, 256);
    return frames;
}

std::function<void()> Export(const Pair& p, Frames& f)
{
    return [&f, p] {
        benchmark::DoNotOptimize(SimOLMO_ColorFormatConversion(f.destination.data(),
            int(f.destination.size()), p.destination, f.source.data(), int(f.source.size()),
            p.source, kWidth, kHeight, false));
    };
}

// The cvtColor call of the converter's table for the swap flag clear; for the packed 4:4:4
// source OpenCV's own (Y, U, V order, three channels out).
std::function<void()> CvtColor(const Pair& p, Frames& f)
{
    int code = cv::COLOR_YUV2BGR;
    cv::Mat src(kHeight * 3 / 2, kWidth, CV_8UC1, f.source.data());
    if (p.source == YV12)
        code = p.destination == ARGB32 ? cv::COLOR_YUV2BGRA_YV12 : cv::COLOR_YUV2RGB_YV12;
    if (p.source == NV12)
        code = p.destination == ARGB32 ? cv::COLOR_YUV2BGRA_NV12 : cv::COLOR_YUV2RGB_NV12;
    if (p.source == UYVY) {
        code = p.destination == ARGB32 ? cv::COLOR_YUV2BGRA_UYVY : cv::COLOR_YUV2RGB_UYVY;
        src = cv::Mat(kHeight, kWidth, CV_8UC2, f.source.data());
    }
    if (p.source == YUV444)
        src = cv::Mat(kHeight, kWidth, CV_8UC3, f.source.data());
    const int channels = p.destination == ARGB32 && p.source != YUV444 ? 4 : 3;
    const cv::Mat dst(kHeight, kWidth, CV_8UC(channels), f.destination.data());
    return [src, dst, code]() mutable { cv::cvtColor(src, dst, code); };
}

// libyuv to the memory order the export writes: ARGB32 is blue first ("ARGB"), RGB24 from the
// 4:2:x sources red first ("RAW"), from the 4:4:4 source blue first ("RGB24"). None for UYVY
// to red-first RGB24.
std::function<void()> Libyuv(const Pair& p, Frames& f)
{
    const uint8_t* s = f.source.data();
    uint8_t* d = f.destination.data();
    const int w = kWidth, h = kHeight, half = kWidth / 2;
    const int stride = (p.destination == ARGB32 ? 4 : 3) * kWidth;
    const bool argb = p.destination == ARGB32;
    // YV12: luma, then V, then U. The 4:4:4 frame is read as three planes of the same size.
    const uint8_t* v = s + kPixels;
    const uint8_t* u = v + kPixels / 4;
    switch (p.source) {
    case YV12:
        if (argb)
            return [=] { libyuv::I420ToARGB(s, w, u, half, v, half, d, stride, w, h); };
        return [=] { libyuv::I420ToRAW(s, w, u, half, v, half, d, stride, w, h); };
    case UYVY:
        if (argb)
            return [=] { libyuv::UYVYToARGB(s, 2 * w, d, stride, w, h); };
        return nullptr;
    case NV12:
        if (argb)
            return [=] { libyuv::NV12ToARGB(s, w, s + kPixels, w, d, stride, w, h); };
        return [=] { libyuv::NV12ToRAW(s, w, s + kPixels, w, d, stride, w, h); };
    default:
        if (argb)
            return [=] {
                libyuv::I444ToARGB(s, w, s + kPixels, w, s + 2 * kPixels, w, d, stride, w, h);
            };
        return
            [=] { libyuv::I444ToRGB24(s, w, s + kPixels, w, s + 2 * kPixels, w, d, stride, w, h); };
    }
}

void SideBySide(benchmark::State& state, Pair p)
{
    Frames f = MakeFrames(p);
    const std::vector<std::function<void()>> peers = { Export(p, f), CvtColor(p, f), Libyuv(p, f) };
    const std::vector<double> ms = TakeTurns::MeanMilliseconds(state, peers);
    state.counters["export_ms"] = ms[0];
    state.counters["cvtColor_ms"] = ms[1];
    if (peers[2])
        state.counters["libyuv_ms"] = ms[2];
}

const char* Name(int format)
{
    switch (format) {
    case YV12:
        return "YV12";
    case UYVY:
        return "UYVY";
    case NV12:
        return "NV12";
    case YUV444:
        return "YUV444";
    case ARGB32:
        return "ARGB32";
    default:
        return "RGB24";
    }
}

std::string CaseName(const Pair& p)
{
    return std::string(Name(p.source)) + "_to_" + Name(p.destination);
}

// Collects the per-peer times so the ratios can be printed after the usual report.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With --benchmark_repetitions the median, reported after the single runs, wins.
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                m_rows[run.run_name.function_name] = { Counter(run, "export_ms"),
                    Counter(run, "cvtColor_ms"), Counter(run, "libyuv_ms") };
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::printf("\n%-18s %10s %12s %10s %16s %14s\n", "1920x1080", "export ms", "cvtColor ms",
            "libyuv ms", "export/cvtColor", "export/libyuv");
        for (const Pair& p : kPairs) {
            const auto it = m_rows.find(CaseName(p));
            if (it == m_rows.end())
                continue;
            const Row& r = it->second;
            char libyuv[32] = "-", ratio[32] = "-";
            if (r.libyuv > 0) {
                std::snprintf(libyuv, sizeof libyuv, "%.3f", r.libyuv);
                std::snprintf(ratio, sizeof ratio, "%.3f", r.exportMs / r.libyuv);
            }
            std::printf("%-18s %10.3f %12.3f %10s %16.3f %14s\n", CaseName(p).c_str(), r.exportMs,
                r.cvtColor, libyuv, r.exportMs / r.cvtColor, ratio);
        }
        std::printf("(YUV444: the export's own arithmetic; cvtColor and libyuv there are the "
                    "closest conversions they offer, not the same one)\n");
    }

private:
    struct Row
    {
        double exportMs, cvtColor, libyuv;
    };

    static double Counter(const Run& run, const char* name)
    {
        const auto it = run.counters.find(name);
        return it == run.counters.end() ? 0.0 : double(it->second);
    }

    std::map<std::string, Row> m_rows;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    for (const Pair& p : kPairs) {
        benchmark::RegisterBenchmark(CaseName(p).c_str(), SideBySide, p)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
