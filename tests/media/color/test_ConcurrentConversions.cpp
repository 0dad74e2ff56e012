// The converter keeps no state: calls on several threads at once give each caller the bytes a
// lone call gives (run under ThreadSanitizer too).
#include "ConversionTestSupport.h"

#include <gtest/gtest.h>
#include <thread>

using namespace ConversionTest;

namespace {

// The lone results come first, on the main thread, so state shared inside the converter could show
// as a mismatch once six sources of different layouts run at the same time.
TEST(ConcurrentConversions, eachThreadGetsTheBytesOfALoneCall)
{
    constexpr int kWidth = 320, kHeight = 240;
    const int sources[] = { 17, 19, 20, 22, 4, 1 };
    std::vector<Bytes> frames, alone;
    for (int source : sources) {
        frames.push_back(
            RandomBytes(size_t(SourceFrameBytes(source, kWidth, kHeight)), unsigned(source)));
        Bytes out(size_t(4 * kWidth * kHeight));
        SimOLMO_ColorFormatConversion(out.data(), int(out.size()), 1, frames.back().data(),
            int(frames.back().size()), source, kWidth, kHeight, false);
        alone.push_back(out);
    }
    // Each thread adds only to its own element, so the counters need no lock, and the one check
    // waits until after the joins.
    std::vector<int> mismatches(6, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // The index is captured by value because the loop changes t while earlier threads run. The
        // rest is captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            Bytes out(size_t(4 * kWidth * kHeight));
            for (int round = 0; round < 20; ++round) {
                SimOLMO_ColorFormatConversion(out.data(), int(out.size()), 1,
                    frames[size_t(t)].data(), int(frames[size_t(t)].size()), sources[t], kWidth,
                    kHeight, false);
                mismatches[size_t(t)] += out != alone[size_t(t)];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(6, 0));
}

} // namespace
