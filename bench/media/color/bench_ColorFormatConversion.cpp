// Converts 1920x1080 frames through SimOLMO_ColorFormatConversion, beside the direct
// cv::cvtColor call that the export makes and beside libyuv's conversion to the same memory
// order. Each iteration runs the three one after the other on the same buffers, in turns, so a
// busy machine slows them alike; the report prints the mean milliseconds and the ratios.
//
// The YUV444 source (packed V, U, Y) takes the library's own arithmetic: it is set beside
// libyuv's planar 4:4:4 conversion, the closest libyuv has, both on its planes alone and handed
// the same packed input through libyuv's own split (SplitRGBPlane, then I444ToARGB or
// I444ToRGB24), and beside OpenCV's packed 4:4:4 conversion.
//
// Every pair runs twice: "one_core" pins the benchmark thread to one CPU and runs OpenCV (and so
// the export) on one thread, as libyuv runs; "all_cores" leaves OpenCV its worker threads, while
// libyuv still runs on one.
#include "bench/support/TakeTurns.h"
#include "media/color/ColorFormatConversion.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <libyuv.h>
#include <map>
#include <memory>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>
#include <pthread.h>
#include <sched.h>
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

// libyuv handed the packed V, U, Y frame: its own split into three planes, then its planar
// 4:4:4 conversion. None for the other sources.
std::function<void()> LibyuvSplit(const Pair& p, Frames& f)
{
    if (p.source != YUV444)
        return nullptr;
    auto planes = std::make_shared<std::vector<uint8_t>>(size_t(3) * kPixels);
    const uint8_t* s = f.source.data();
    uint8_t* d = f.destination.data();
    const bool argb = p.destination == ARGB32;
    const int stride = (argb ? 4 : 3) * kWidth;
    return [=] {
        uint8_t* v = planes->data();
        uint8_t* u = v + kPixels;
        uint8_t* y = u + kPixels;
        libyuv::SplitRGBPlane(s, 3 * kWidth, v, kWidth, u, kWidth, y, kWidth, kWidth, kHeight);
        if (argb)
            libyuv::I444ToARGB(y, kWidth, u, kWidth, v, kWidth, d, stride, kWidth, kHeight);
        else
            libyuv::I444ToRGB24(y, kWidth, u, kWidth, v, kWidth, d, stride, kWidth, kHeight);
    };
}

// One core: this thread on one CPU and OpenCV on one thread, both put back afterwards.
class OneCore
{
public:
    explicit OneCore(bool on)
        : m_on(on)
    {
        if (!on)
            return;
        m_threads = cv::getNumThreads();
        pthread_getaffinity_np(pthread_self(), sizeof m_mask, &m_mask);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
            if (CPU_ISSET(cpu, &m_mask)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        cv::setNumThreads(1);
    }
    ~OneCore()
    {
        if (!m_on)
            return;
        cv::setNumThreads(m_threads);
        pthread_setaffinity_np(pthread_self(), sizeof m_mask, &m_mask);
    }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    bool m_on;
    int m_threads = 0;
    cpu_set_t m_mask {};
};

void SideBySide(benchmark::State& state, Pair p, bool oneCore)
{
    const OneCore cores(oneCore);
    Frames f = MakeFrames(p);
    const std::vector<std::function<void()>> peers
        = { Export(p, f), CvtColor(p, f), Libyuv(p, f), LibyuvSplit(p, f) };
    const std::vector<double> ms = TakeTurns::MeanMilliseconds(state, peers);
    state.counters["export_ms"] = ms[0];
    state.counters["cvtColor_ms"] = ms[1];
    if (peers[2])
        state.counters["libyuv_ms"] = ms[2];
    if (peers[3])
        state.counters["libyuv_split_ms"] = ms[3];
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

std::string CaseName(const Pair& p, bool oneCore)
{
    return std::string(Name(p.source)) + "_to_" + Name(p.destination)
        + (oneCore ? "/one_core" : "/all_cores");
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
                m_rows[run.run_name.function_name]
                    = { Counter(run, "export_ms"), Counter(run, "cvtColor_ms"),
                          Counter(run, "libyuv_ms"), Counter(run, "libyuv_split_ms") };
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        for (const bool oneCore : { true, false }) {
            std::printf("\n%-18s %10s %12s %10s %12s %10s %10s %12s\n",
                oneCore ? "1920x1080, 1 core" : "1920x1080, all", "export ms", "cvtColor ms",
                "libyuv ms", "split+yuv ms", "/cvtColor", "/libyuv", "/split+yuv");
            for (const Pair& p : kPairs) {
                const auto it = m_rows.find(CaseName(p, oneCore));
                if (it == m_rows.end())
                    continue;
                const Row& r = it->second;
                std::printf("%-18s %10.3f %12.3f %10s %12s %10.3f %10s %12s\n",
                    (std::string(Name(p.source)) + "_to_" + Name(p.destination)).c_str(),
                    r.exportMs, r.cvtColor, Optional(r.libyuv).c_str(),
                    Optional(r.libyuvSplit).c_str(), r.exportMs / r.cvtColor,
                    Optional(r.libyuv > 0 ? r.exportMs / r.libyuv : 0).c_str(),
                    Optional(r.libyuvSplit > 0 ? r.exportMs / r.libyuvSplit : 0).c_str());
            }
        }
        std::printf(
            "(YUV444: the export's own arithmetic; cvtColor and libyuv there are the "
            "closest conversions they offer, not the same one; libyuv always on one core)\n");
        const auto goal = m_rows.find(CaseName(kPairs[6], true));
        if (goal != m_rows.end() && goal->second.libyuvSplit > 0) {
            const double speed = goal->second.libyuvSplit / goal->second.exportMs;
            std::printf("\nGoal: YUV444 to ARGB32 on one core at least 1.0x libyuv split + "
                        "I444ToARGB: %.2fx (%.3f ms against %.3f ms) %s\n",
                speed, goal->second.exportMs, goal->second.libyuvSplit,
                speed >= 1.0 ? "met" : "MISSED");
        }
    }

private:
    struct Row
    {
        double exportMs, cvtColor, libyuv, libyuvSplit;
    };

    static std::string Optional(double value)
    {
        char text[32] = "-";
        if (value > 0)
            std::snprintf(text, sizeof text, "%.3f", value);
        return text;
    }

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
    for (const bool oneCore : { true, false }) {
        for (const Pair& p : kPairs) {
            benchmark::RegisterBenchmark(CaseName(p, oneCore).c_str(), SideBySide, p, oneCore)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
