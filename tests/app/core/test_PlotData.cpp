/*
 * Tests one plot channel, PlotData, from the raw bytes of a model variable to the time and value
 * rings that the plots read. AddData thins out calls by the decimation, decodes the bytes by type,
 * updates the limits and appends to both rings. With zero-crossing sync on, samples are held as
 * pending until the source signal crosses upward, and then move into the rings in order. The last
 * test shares a channel between two threads under its busy flag, which guards both rings together.
 */
#include "app/core/PlotData.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace {

SIM_PANEL_PARAM Para(uint64_t plotPoints, uint64_t plotStep = 1000)
{
    SIM_PANEL_PARAM p;
    p.plot_points = plotPoints;
    p.plot_step = plotStep;
    return p;
}

// A float32 channel with the given ring size, initialised.
struct Channel
{
    explicit Channel(uint64_t points, uint32_t decimation = 1, int32_t index = 0)
        : data(Para(points), decimation)
    {
        // Type code 3 without fixed point is a 32-bit float, which is why Add can pass the address
        // of a float. The last argument is the channel's index in its window.
        data.Initialize(7, "t1", "t2", "name", "units", 3, 0, index);
    }
    void Add(float v, uint64_t t = 0) { data.AddData(t, &v); }
    // Copies the value ring from the oldest sample to the newest. Pending samples are not part of
    // it.
    std::vector<float> Values()
    {
        std::vector<float> out;
        for (uint64_t i = 0; i < data.m_values->GetCount(); ++i)
            out.push_back(data.m_values->GetAt(i));
        return out;
    }
    PlotData data;
};

TEST(PlotData, initializePresetsTimeSlotsAndLeavesRingsEmpty)
{
    PlotData ch(Para(4, 1000000), 1);
    ch.Initialize(1, "", "", "c", "", 3, 0, 0);
    EXPECT_EQ(ch.GetActualSize(), 0u);
    EXPECT_EQ(ch.GetAllocatedSize(), 4u);
    // The slots are filled with 0, 1000000, 2000000 and 3000000 although the count is still 0.
    // GetAt therefore has to work for any allocated slot, not just for counted ones.
    for (uint64_t i = 0; i < 4; ++i)
        EXPECT_EQ(ch.m_times->GetAt(i), i * 1000000);
    EXPECT_EQ(ch.m_max.load(), PlotData::kResetMax);
    EXPECT_EQ(ch.m_min.load(), PlotData::kResetMin);
    EXPECT_EQ(ch.m_dataReceived.load(), 0);
}

TEST(PlotData, decimationScalesTheSampleStep)
{
    PlotData ch(Para(4, 1000), 3);
    // With one call in three taken, samples lie three steps apart: 1000 * 3 = 3000.
    EXPECT_EQ(ch.m_para.plot_step, 3000u);
}

struct DecimationCase
{
    uint32_t decimation;
    std::vector<int> taken; // 1-based call numbers of calls 1..9 that become samples
};

void PrintTo(const DecimationCase& c, std::ostream* os)
{
    *os << "decimation " << c.decimation;
}

class Decimation : public testing::TestWithParam<DecimationCase>
{
};

TEST_P(Decimation, takesOneCallInN)
{
    Channel ch(100, GetParam().decimation);
    for (int call = 1; call <= 9; ++call)
        ch.Add(float(call));
    std::vector<float> expected;
    for (int c : GetParam().taken)
        expected.push_back(float(c));
    EXPECT_EQ(ch.Values(), expected);

    // After a reset the first call is taken again.
    ch.data.ResetData();
    // With decimation 3 the tenth call would be taken even without a reset (1, 4, 7, 10). The row
    // with UINT32_MAX is the one that shows the call counter starting again.
    ch.Add(42.0f);
    EXPECT_EQ(ch.Values(), std::vector<float> { 42.0f });
}

// A decimation of 0 behaves like 1 and takes every call. UINT32_MAX takes the first call and then
// none of the other eight, so the counter must not overflow near that value.
INSTANTIATE_TEST_SUITE_P(Cases, Decimation,
    testing::Values(DecimationCase { 3, { 1, 4, 7 } },
        DecimationCase { 0, { 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        DecimationCase { 1, { 1, 2, 3, 4, 5, 6, 7, 8, 9 } }, DecimationCase { UINT32_MAX, { 1 } }));

TEST(PlotData, ringKeepsNewestAndLimitsCountDroppedValueUntilRecomputed)
{
    Channel ch(4);
    for (int v = 1; v <= 5; ++v)
        ch.Add(float(v), uint64_t(v) * 10);
    // The fifth value overwrites the oldest one, and the time ring moves along with it: value 2
    // still belongs to time 20 and value 5 to time 50.
    EXPECT_EQ(ch.Values(), (std::vector<float> { 2, 3, 4, 5 }));
    EXPECT_EQ(ch.data.m_times->GetAt(0), 20u);
    EXPECT_EQ(ch.data.m_times->GetAt(3), 50u);
    EXPECT_EQ(ch.data.m_max.load(), 5.0f);
    // The dropped value 1 still counts as the minimum, because adding a sample only widens the
    // limits. ResetMaxMinValues works them out again from the samples left, which gives 2.
    EXPECT_EQ(ch.data.m_min.load(), 1.0f);
    ch.data.ResetMaxMinValues();
    EXPECT_EQ(ch.data.m_max.load(), 5.0f);
    EXPECT_EQ(ch.data.m_min.load(), 2.0f);
    EXPECT_EQ(ch.data.m_dataReceived.load(), 1);
}

TEST(PlotData, resetMaxMinOnEmptyChannelKeepsResetLimits)
{
    Channel ch(4);
    ch.data.ResetMaxMinValues();
    EXPECT_EQ(ch.data.m_max.load(), PlotData::kResetMax);
    EXPECT_EQ(ch.data.m_min.load(), PlotData::kResetMin);
}

TEST(PlotData, trackingOffKeepsLimitsAtZero)
{
    Channel ch(4);
    // Set before ResetData, so that the reset already puts the limits to zero rather than to
    // kResetMax and kResetMin. Neither a new sample nor a recomputation moves them afterwards.
    ch.data.m_trackMinMax = 0;
    ch.data.ResetData();
    ch.Add(3.0f);
    EXPECT_EQ(ch.data.m_max.load(), 0.0f);
    ch.data.ResetMaxMinValues();
    EXPECT_EQ(ch.data.m_min.load(), 0.0f);
}

TEST(PlotData, nanLeavesLimitsUnchanged)
{
    Channel ch(4);
    ch.Add(1.0f);
    ch.Add(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(ch.data.m_max.load(), 1.0f);
    EXPECT_EQ(ch.data.m_min.load(), 1.0f);
    // The NaN is stored as a sample like any other; only the limits ignore it.
    EXPECT_EQ(ch.data.GetActualSize(), 2u);
}

struct DecodeCase
{
    const char* name;
    uint32_t type;
    uint8_t fixedPoint;
    int32_t fractionBits;
    std::vector<uint8_t> bytes; // little-endian value as it lies in model memory
    float expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class Decode : public testing::TestWithParam<DecodeCase>
{
};

// Gives the bytes of a value in the order the machine stores them, which matches the little-endian
// table on a little-endian host.
template <typename T> std::vector<uint8_t> Bytes(T v)
{
    std::vector<uint8_t> out(sizeof(T));
    std::memcpy(out.data(), &v, sizeof(T));
    return out;
}

TEST_P(Decode, readsTheModelVariableByItsType)
{
    const DecodeCase& c = GetParam();
    SIM_PANEL_PARAM p;
    p.fixed_point = c.fixedPoint;
    p.fraction_bits = c.fractionBits;
    std::vector<uint8_t> buf = c.bytes;
    // Pads the value to eight bytes, the widest type in the table, so that decoding never reads
    // past the buffer.
    buf.resize(8, 0);
    EXPECT_FLOAT_EQ(PlotData::DecodeValue(buf.data(), c.type, p), c.expected) << c.name;
}

// Fixed point divides by two to the fraction bits: 0x00018000 is 98304, and 98304 / 65536 = 1.5.
// In Q32, 3 * 2^31 / 2^32 is 1.5 as well. Codes 9 and 42 read one unsigned byte: 0xFF gives 255
// and not -1, and the second byte of the unknown code is ignored, as it would otherwise make 511.
INSTANTIATE_TEST_SUITE_P(Types, Decode,
    testing::Values(DecodeCase { "float32", 3, 0, 0, Bytes(2.5f), 2.5f },
        DecodeCase { "fixed32 Q16", 3, 1, 16, Bytes(int32_t(0x00018000)), 1.5f },
        DecodeCase { "fixed32 negative", 3, 1, 16, Bytes(int32_t(-0x00018000)), -1.5f },
        DecodeCase { "float64", 4, 0, 0, Bytes(-3.25), -3.25f },
        DecodeCase { "fixed64 Q32", 4, 1, 32, Bytes(int64_t(3) << 31), 1.5f },
        DecodeCase { "int16", 6, 0, 0, Bytes(int16_t(-300)), -300.0f },
        DecodeCase { "int32", 7, 0, 0, Bytes(int32_t(-70000)), -70000.0f },
        DecodeCase { "int64", 8, 0, 0, Bytes(int64_t(1) << 40), 1099511627776.0f },
        DecodeCase { "int8 code", 9, 0, 0, { 0xFF }, 255.0f },
        DecodeCase { "unknown code", 42, 0, 0, { 0xFF, 0x01 }, 255.0f }),
    [](const testing::TestParamInfo<DecodeCase>& info) {
        // googletest accepts only letters, digits and underscores in test names, so "fixed32 Q16"
        // becomes "fixed32_Q16". The cast matters because isalnum is undefined for negative char
        // values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(PlotData, genericTypesMapByThe64BitFlag)
{
    SIM_PANEL_PARAM p64;
    p64.types_64bit = 1;
    PlotData a(p64, 1);
    a.Initialize(0, "", "", "", "", 2, 0, 0);
    // Codes 2 and 5 are generic and settle at Initialize: 2 becomes 4 with the 64-bit flag, and 5
    // becomes 8 with it or 7 without. Code 6 already names a fixed size and stays as it is.
    EXPECT_EQ(a.m_dataType, 4u);
    PlotData b(SIM_PANEL_PARAM(), 1);
    b.Initialize(0, "", "", "", "", 5, 0, 0);
    EXPECT_EQ(b.m_dataType, 7u);
    PlotData c(p64, 1);
    c.Initialize(0, "", "", "", "", 5, 0, 0);
    EXPECT_EQ(c.m_dataType, 8u);
    PlotData d(SIM_PANEL_PARAM(), 1);
    d.Initialize(0, "", "", "", "", 6, 0, 0);
    EXPECT_EQ(d.m_dataType, 6u);
}

// A window of a source channel (index 0) and one peer, linked both ways as the window does.
struct SyncedPair
{
    SyncedPair()
        : source(100, 1, 0)
        , peer(100, 1, 1)
    {
        // Each channel keeps the plain address of the other, so both must stay where they are for
        // as long as either is used.
        source.data.m_peers.append(&peer.data);
        peer.data.m_peers.append(&source.data);
        source.data.m_zcdSync = 1;
        peer.data.m_zcdSync = 1;
    }
    Channel source;
    Channel peer;
};

TEST(PlotDataZeroCrossing, sourceHoldsSamplesUntilUpwardCrossing)
{
    SyncedPair w;
    w.source.Add(-1.0f);
    w.peer.Add(10.0f);
    w.source.Add(-2.0f);
    w.peer.Add(20.0f);
    EXPECT_TRUE(w.source.Values().empty());
    EXPECT_TRUE(w.peer.Values().empty());
    EXPECT_EQ(w.source.data.PendingCount(), 2u);

    // The step from -2 to 3 is the upward crossing. The sample that completes it moves into the
    // rings together with the two held before it.
    w.source.Add(3.0f);
    EXPECT_EQ(w.source.Values(), (std::vector<float> { -1, -2, 3 }));
    EXPECT_EQ(w.source.data.PendingCount(), 0u);
    EXPECT_TRUE(w.peer.Values().empty());

    w.peer.Add(30.0f); // the peer's held samples move on its next taken sample
    EXPECT_EQ(w.peer.Values(), (std::vector<float> { 10, 20, 30 }));

    w.source.Add(4.0f); // no new crossing: held again
    EXPECT_EQ(w.source.Values().size(), 3u);
    EXPECT_EQ(w.source.data.PendingCount(), 1u);
}

TEST(PlotDataZeroCrossing, signalSteppingThroughZeroCounts)
{
    SyncedPair w;
    // No single step goes from below zero to above it, yet the path through 0 counts as a
    // crossing, so the sign before the zero has to be remembered.
    for (float v : { -1.0f, 0.0f, 1.0f })
        w.source.Add(v);
    EXPECT_EQ(w.source.Values(), (std::vector<float> { -1, 0, 1 }));
}

TEST(PlotDataZeroCrossing, touchingZeroFromAboveIsNoCrossing)
{
    SyncedPair w;
    // The signal comes down to 0 and rises again without having been negative, so all four samples
    // stay held.
    for (float v : { 1.0f, 0.0f, 1.0f, 2.0f })
        w.source.Add(v);
    EXPECT_TRUE(w.source.Values().empty());
}

TEST(PlotDataZeroCrossing, neverCrossingKeepsEverythingPendingBoundedByCapacity)
{
    Channel ch(4);
    ch.data.m_zcdSync = 1;
    // Ten samples meet a capacity of four, so 7, 8, 9 and 10 are held. Adding -1 pushes out 7, and
    // adding 5 pushes out 8 and completes the crossing, which releases 9, 10, -1 and 5.
    for (int i = 0; i < 10; ++i)
        ch.Add(float(i + 1));
    EXPECT_TRUE(ch.Values().empty());
    EXPECT_EQ(ch.data.PendingCount(), 4u);

    // Once a crossing comes, only the newest held samples move into the rings.
    ch.Add(-1.0f);
    ch.Add(5.0f);
    EXPECT_EQ(ch.Values(), (std::vector<float> { 9, 10, -1, 5 }));
}

TEST(PlotDataZeroCrossing, heldSamplesMoveInOrderWhereverTheirStoreWrapped)
{
    // Twelve lengths against a capacity of 5 let the held samples start at each position of their
    // store, both before and after it wraps round.
    for (int held = 1; held <= 12; ++held) {
        Channel ch(5);
        ch.data.m_zcdSync = 1;
        ch.Add(1.0f, 1); // a positive first sample is not a crossing
        for (int i = 0; i < held; ++i)
            ch.Add(float(-(i + 1)), uint64_t(10 + i));
        ch.Add(100.0f, 99); // the crossing releases the newest held samples with it
        std::vector<float> expected;
        std::vector<uint64_t> expectedTimes;
        // held + 2 samples were added in all and the newest five survive. With 6 held, first is 8
        // - 5 = 3, so the values are -3, -4, -5, -6 and 100 at the times 12, 13, 14, 15 and 99.
        const int first = std::max(0, held + 2 - 5);
        for (int k = first; k < held + 2; ++k) {
            expected.push_back(k == 0 ? 1.0f : k <= held ? float(-k) : 100.0f);
            expectedTimes.push_back(k == 0 ? 1 : k <= held ? uint64_t(10 + k - 1) : 99);
        }
        EXPECT_EQ(ch.Values(), expected) << held << " held";
        std::vector<uint64_t> times;
        for (uint64_t i = 0; i < ch.data.m_times->GetCount(); ++i)
            times.push_back(ch.data.m_times->GetAt(i));
        EXPECT_EQ(times, expectedTimes) << held << " held";
    }
}

TEST(PlotDataZeroCrossing, resetClearsSyncAndPending)
{
    Channel ch(4);
    ch.data.m_zcdSync = 1;
    ch.Add(1.0f);
    ch.data.ResetData();
    EXPECT_EQ(ch.data.m_zcdSync.load(), 0);
    EXPECT_EQ(ch.data.PendingCount(), 0u);
    // The reset also switched the sync off, so this sample goes straight into the ring with no
    // crossing.
    ch.Add(2.0f);
    EXPECT_EQ(ch.Values(), std::vector<float> { 2.0f });
}

TEST(PlotData, busyFlagHandsRingsOverBetweenThreads)
{
    // One thread appends as the model thread does; another reads under the busy flag as the
    // plot views do. Every read must see matching rings and ordered times.
    PlotData ch(Para(256, 1), 1);
    ch.Initialize(1, "", "", "c", "", 7, 0, 0);
    std::atomic<bool> done { false };
    std::atomic<bool> readerStarted { false };
    std::thread model([&] {
        // On a busy machine the reader may not run before all appends are done; start them
        // only once it reads, so the two really overlap.
        while (!readerStarted)
            std::this_thread::yield();
        // Time and value are the same number, so a mismatched pair shows at once. 200000 is below
        // 2^24, up to which a float holds whole numbers exactly.
        for (int32_t i = 1; i <= 200000; ++i)
            ch.AddData(uint64_t(i), &i);
        done = true;
    });
    uint64_t reads = 0;
    bool consistent = true;
    // Reads at least once before testing done. The model thread waits for that first read, so a
    // loop that tested first would rely on the flags alone to get started.
    do {
        ch.TakeBusy();
        const uint64_t n = ch.m_times->GetCount();
        // Both counts are read while the busy flag is held. A difference would mean that an append
        // had been seen halfway, with one ring updated and the other not.
        consistent &= n == ch.m_values->GetCount();
        for (uint64_t k = 0; k < n; ++k) {
            consistent &= float(ch.m_times->GetAt(k)) == ch.m_values->GetAt(k);
            if (k > 0)
                consistent &= ch.m_times->GetAt(k) > ch.m_times->GetAt(k - 1);
        }
        ch.ReleaseBusy();
        ch.ResetMaxMinValues();
        ++reads;
        readerStarted = true;
        // The views read once per refresh; a reader that retook the flag at once would starve
        // the spinning model thread, which no display does.
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    } while (!done);
    model.join();
    EXPECT_TRUE(consistent);
    EXPECT_GT(reads, 0u);
    // Nothing else uses the channel after the join, so the flag is not needed here. The newest
    // sample must be the last one added, although the ring keeps just 256.
    EXPECT_EQ(ch.m_times->GetLast(), 200000u);
}

} // namespace
