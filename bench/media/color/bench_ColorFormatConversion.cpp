// Converts 1920x1080 frames through SimOLMO_ColorFormatConversion, beside the direct
// cv::cvtColor call that the export makes and beside libyuv's conversion to the same memory
// order, and prints the time ratios after the usual report.
//
// The YUV444 source (packed V, U, Y) takes the library's own arithmetic: it is set beside
// libyuv's planar 4:4:4 conversion, the closest libyuv has, and OpenCV's packed 4:4:4 one.
#include "media/color/ColorFormatConversion.h"

#include <benchmark/benchmark.h>
#include <cstdio>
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

struct Frames
{
    std::vector<unsigned char> source;
    std::vector<unsigned char> destination;
};

Frames MakeFrames(int source, int destination)
{
    const size_t sourceBytes = source == UYVY ? 2 * kPixels
        : source == YUV444                    ? 3 * kPixels
                                              : kPixels * 3 / 2;
    Frames frames { std::vector<unsigned char>(sourceBytes),
        std::vector<unsigned char>(size_t(destination == ARGB32 ? 4 : 3) * kPixels) };
    cv::Mat view(1, int(sourceBytes), CV_8UC1, frames.source.data());
    cv::RNG(1080).fill(view, cv::RNG::UNIFORM, 0, 256);
    return frames;
}

void Export(benchmark::State& state, int source, int destination)
{
    Frames f = MakeFrames(source, destination);
    for (auto _ : state) {
        benchmark::DoNotOptimize(SimOLMO_ColorFormatConversion(f.destination.data(),
            int(f.destination.size()), destination, f.source.data(), int(f.source.size()), source,
            kWidth, kHeight, false));
        benchmark::ClobberMemory();
    }
}

// The cvtColor call of the converter's table for the swap flag clear.
int CvtCode(int source, int destination)
{
    if (source == YV12)
        return destination == ARGB32 ? cv::COLOR_YUV2BGRA_YV12 : cv::COLOR_YUV2RGB_YV12;
    if (source == UYVY)
        return destination == ARGB32 ? cv::COLOR_YUV2BGRA_UYVY : cv::COLOR_YUV2RGB_UYVY;
    if (source == NV12)
        return destination == ARGB32 ? cv::COLOR_YUV2BGRA_NV12 : cv::COLOR_YUV2RGB_NV12;
    return destination == ARGB32 ? cv::COLOR_YUV2BGR : cv::COLOR_YUV2BGR; // packed 4:4:4
}

void CvtColor(benchmark::State& state, int source, int destination)
{
    Frames f = MakeFrames(source, destination);
    const cv::Mat src = source == UYVY ? cv::Mat(kHeight, kWidth, CV_8UC2, f.source.data())
        : source == YUV444             ? cv::Mat(kHeight, kWidth, CV_8UC3, f.source.data())
                                       : cv::Mat(kHeight * 3 / 2, kWidth, CV_8UC1, f.source.data());
    // OpenCV has no packed 4:4:4 conversion to four channels; it writes three.
    const int channels = destination == ARGB32 && source != YUV444 ? 4 : 3;
    std::vector<unsigned char> out(size_t(channels) * kPixels);
    cv::Mat dst(kHeight, kWidth, CV_8UC(channels), out.data());
    for (auto _ : state) {
        cv::cvtColor(src, dst, CvtCode(source, destination));
        benchmark::ClobberMemory();
    }
}

// libyuv to the memory order the export writes: ARGB32 is blue first ("ARGB"), RGB24 from the
// 4:2:x sources red first ("RAW"), the 4:4:4 source's RGB24 blue first ("RGB24").
void Libyuv(benchmark::State& state, int source, int destination)
{
    Frames f = MakeFrames(source, destination);
    const uint8_t* s = f.source.data();
    uint8_t* d = f.destination.data();
    const int stride = (destination == ARGB32 ? 4 : 3) * kWidth;
    const int w = kWidth, h = kHeight, half = kWidth / 2;
    // YV12: luma, then V, then U. The 4:4:4 frame is read as three planes of the same size.
    const uint8_t* v = s + kPixels;
    const uint8_t* u = v + kPixels / 4;
    for (auto _ : state) {
        if (source == YV12)
            destination == ARGB32 ? libyuv::I420ToARGB(s, w, u, half, v, half, d, stride, w, h)
                                  : libyuv::I420ToRAW(s, w, u, half, v, half, d, stride, w, h);
        else if (source == UYVY)
            libyuv::UYVYToARGB(s, 2 * w, d, stride, w, h);
        else if (source == NV12)
            destination == ARGB32 ? libyuv::NV12ToARGB(s, w, s + kPixels, w, d, stride, w, h)
                                  : libyuv::NV12ToRAW(s, w, s + kPixels, w, d, stride, w, h);
        else
            destination == ARGB32
                ? libyuv::I444ToARGB(s, w, s + kPixels, w, s + 2 * kPixels, w, d, stride, w, h)
                : libyuv::I444ToRGB24(s, w, s + kPixels, w, s + 2 * kPixels, w, d, stride, w, h);
        benchmark::ClobberMemory();
    }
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

struct Pair
{
    int source, destination;
    bool libyuv;
};

// UYVY to red-first RGB24 has no libyuv conversion.
const Pair kPairs[] = { { YV12, ARGB32, true }, { YV12, RGB24, true }, { UYVY, ARGB32, true },
    { UYVY, RGB24, false }, { NV12, ARGB32, true }, { NV12, RGB24, true }, { YUV444, ARGB32, true },
    { YUV444, RGB24, true } };

std::string Case(const Pair& p)
{
    return std::string(Name(p.source)) + "_to_" + Name(p.destination);
}

void Register()
{
    for (const Pair& p : kPairs) {
        const std::string name = Case(p);
        benchmark::RegisterBenchmark(("export/" + name).c_str(), Export, p.source, p.destination)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            ("cvtColor/" + name).c_str(), CvtColor, p.source, p.destination)
            ->Unit(benchmark::kMillisecond);
        if (p.libyuv)
            benchmark::RegisterBenchmark(
                ("libyuv/" + name).c_str(), Libyuv, p.source, p.destination)
                ->Unit(benchmark::kMillisecond);
    }
}

// Collects the real time per frame so the ratios can be printed after the usual report.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With --benchmark_repetitions the median, reported after the single runs, wins.
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration)
                m_ms[run.benchmark_name()] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "median")
                m_ms[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const
    {
        std::printf("\n%-18s %10s %12s %10s %16s %14s\n", "1920x1080", "export ms", "cvtColor ms",
            "libyuv ms", "export/cvtColor", "export/libyuv");
        for (const Pair& p : kPairs) {
            const double e = Find("export/" + Case(p)), c = Find("cvtColor/" + Case(p)),
                         y = Find("libyuv/" + Case(p));
            if (e <= 0)
                continue;
            std::printf("%-18s %10.3f %12.3f %10s %16.3f %14s\n", Case(p).c_str(), e, c,
                y > 0 ? std::to_string(y).substr(0, 6).c_str() : "-", c > 0 ? e / c : 0.0,
                y > 0 ? std::to_string(e / y).substr(0, 5).c_str() : "-");
        }
        std::printf("(YUV444: the export's own arithmetic; cvtColor and libyuv there are the "
                    "closest conversions they offer, not the same one)\n");
    }

private:
    double Find(const std::string& name) const
    {
        const auto it = m_ms.find(name);
        return it == m_ms.end() ? -1 : it->second;
    }
    std::map<std::string, double> m_ms;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Register();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
