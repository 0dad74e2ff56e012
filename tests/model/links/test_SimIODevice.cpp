/*
 * Exercises SimIODevice over transports that the tests control. LinkPair joins two devices through
 * a socket pair or pseudo-terminal, RawPeer leaves the far end to the test, which handles frame
 * bytes itself, and ScriptedDevice feeds ReceiveAll prepared reads without a link thread. A frame
 * is a code byte, a length of the configured width with the low byte first, a checksum byte and
 * the payload. With confirmations on, the code also carries a verdict: 'u' settles the last frame
 * sent, 'v' has it sent again.
 */
#include "LinkTestSupport.h"
#include "model/links/SimIODevice.h"
#include "model/runtime/SimCallbacks.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

// A link over one end of a byte pipe that the test owns: opening and closing only count.
class FdDevice : public SimIODevice
{
public:
    // The descriptor is borrowed: the fixture closes it after the device is gone.
    explicit FdDevice(int fd, int chunk = 0)
        : m_fd(fd)
        , m_chunk(chunk)
    {
    }
    // The link thread calls the overrides of this class, so it has to stop here. By the time the
    // base destructor runs, the members below are gone and virtual calls no longer reach these
    // methods.
    ~FdDevice() override { StopThread(); }

    void CloseDevice() override { ++closes; }
    void OpenDevice() override { ++opens; }
    int GetDeviceState() override { return state.load(); }
    // Sets the send size and leaves the other output as the caller had it.
    void GetChunkSizes(int* sendSize, int*) override { *sendSize = m_chunk; }
    int SendBytes(const uint8_t* data, int count) override
    {
        // A copy, so that spoiling it changes what goes on the wire and not the caller's frame,
        // which may be sent again.
        std::vector<uint8_t> bytes(data, data + count);
        // Spoils the last byte of the next frame that carries a payload, once.
        if (corruptNext.load() && count > HeaderSize()) {
            // XOR with a value other than 0 always changes the byte, 5 to 0x5F for instance, so
            // the sum no longer fits.
            bytes.back() ^= 0x5A;
            corruptNext = false;
        }
        const ssize_t r = ::write(m_fd, bytes.data(), bytes.size());
        if (r < 0)
            return errno == EAGAIN ? 0 : -1;
        return static_cast<int>(r);
    }
    int ReceiveBytes(uint8_t* buffer, int capacity) override
    {
        // An empty pipe and a closed peer both count as 0 bytes. A pseudo-terminal master reports
        // the closed other end as EIO, which is why that error is not a failure here.
        const ssize_t r = ::read(m_fd, buffer, static_cast<size_t>(capacity));
        if (r < 0)
            return (errno == EAGAIN || errno == EIO) ? 0 : -1;
        return static_cast<int>(r);
    }

    // Atomic because the link thread uses them while the test reads the counters and changes the
    // state.
    std::atomic<int> opens { 0 }, closes { 0 }, state { 2 };
    std::atomic<bool> corruptNext { false };

private:
    int m_fd;
    int m_chunk;
};

// Reads a frame with a deadline, as model code polls a non-blocking link.
int ReadWithin(SimIODevice& device, uint8_t* destination, int capacity,
    std::chrono::milliseconds limit = 3000ms)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        const int r = device.ReadData(destination, capacity);
        // 0 and -1 mean that there is nothing yet, so polling goes on. A length or a value below
        // -1 goes back to the test, and -100 stands for the passed deadline.
        if (r != 0 && r != -1)
            return r;
        std::this_thread::sleep_for(1ms);
    }
    return -100;
}

bool WaitConnected(SimIODevice& device)
{
    // Up to 2000 pauses of 1 ms, so at least 2 s, since the connection is made on the link thread.
    for (int i = 0; i < 2000 && device.DeviceState() != 2; ++i)
        std::this_thread::sleep_for(1ms);
    return device.DeviceState() == 2;
}

struct Transport
{
    const char* name;
    std::pair<int, int> (*make)();
};

std::pair<int, int> MakeSocketPair()
{
    return SocketPair();
}
// PtyPair takes a parameter, even if it has a default, so its address does not fit the pointer in
// Transport; this wrapper does.
std::pair<int, int> MakePty()
{
    return PtyPair();
}

class LinkPair : public ::testing::TestWithParam<Transport>
{
protected:
    void SetUp() override
    {
        Sim_SetSimDisplayMsgCallBack(&MessageLog::Record);
        MessageLog::Instance().Take();
        ends = GetParam().make();
    }
    void TearDown() override
    {
        // The devices go first, since their threads use the descriptors closed below.
        a.reset();
        b.reset();
        close(ends.first);
        close(ends.second);
    }
    void Start(bool checksum, bool confirm, int width = 2)
    {
        // One side gets a send size of 7 and the other 0, so each test runs both settings.
        a = std::make_unique<FdDevice>(ends.first, 7);
        b = std::make_unique<FdDevice>(ends.second);
        for (FdDevice* d : { a.get(), b.get() }) {
            // In order: length width, checksum, a value kept at 0, sending of empty frames,
            // blocking reads and confirmations. Width 2 makes a header of 1 + 2 + 1 = 4 bytes.
            d->Initialize(width, checksum, 0, true, false, confirm);
            d->EnableSend(64);
            d->EnableReceive(64);
        }
        ASSERT_TRUE(WaitConnected(*a));
        ASSERT_TRUE(WaitConnected(*b));
    }

    std::pair<int, int> ends;
    std::unique_ptr<FdDevice> a, b;
};

TEST_P(LinkPair, framesCrossBothWays_inOrder)
{
    Start(true, true);
    for (int i = 0; i < 20; ++i) {
        uint8_t out[10];
        for (int k = 0; k < 10; ++k)
            out[k] = static_cast<uint8_t>(i * 10 + k);
        FdDevice& sender = (i % 2) ? *a : *b;
        FdDevice& receiver = (i % 2) ? *b : *a;
        // WriteData returns the whole frame, header included, while ReadData returns the payload
        // alone.
        ASSERT_EQ(sender.WriteData(out, 10), 10 + 4);
        uint8_t in[64] = {};
        ASSERT_EQ(ReadWithin(receiver, in, sizeof in), 10) << "frame " << i;
        EXPECT_EQ(0, std::memcmp(in, out, 10));
    }
    EXPECT_TRUE(MessageLog::Instance().Take().empty());
}

TEST_P(LinkPair, spoiledFrame_isRejectedAndSentAgain)
{
    Start(true, true);
    a->corruptNext = true;
    const uint8_t out[5] = { 1, 2, 3, 4, 5 };
    ASSERT_EQ(a->WriteData(out, 5), 9);
    uint8_t in[64] = {};
    // The reader sees a single good frame; the rejection and the second sending stay inside the
    // link.
    ASSERT_EQ(ReadWithin(*b, in, sizeof in), 5);
    EXPECT_EQ(0, std::memcmp(in, out, 5));
    // Shows that a frame really was spoiled, since the test would otherwise pass without a resend.
    EXPECT_FALSE(a->corruptNext.load());
}

TEST_P(LinkPair, spoiledFrameWithoutConfirmations_isDroppedQuietly)
{
    Start(true, false);
    a->corruptNext = true;
    const uint8_t first[3] = { 9, 9, 9 }, second[3] = { 7, 8, 9 };
    ASSERT_GT(a->WriteData(first, 3), 0);
    std::this_thread::sleep_for(50ms);
    uint8_t in[64] = {};
    // 0 and not an error: without confirmations the spoiled frame simply never appears, and the
    // sender does not learn of it.
    EXPECT_EQ(b->ReadData(in, sizeof in), 0);
    ASSERT_GT(a->WriteData(second, 3), 0);
    ASSERT_EQ(ReadWithin(*b, in, sizeof in), 3);
    EXPECT_EQ(0, std::memcmp(in, second, 3));
}

TEST_P(LinkPair, quietHealthyLink_isNotDeclaredFailed)
{
    Start(true, true);
    // Longer than the 2 s or so after which a blocking read gives up. With no frame outstanding,
    // silence must not count as a failure.
    std::this_thread::sleep_for(2300ms);
    // The one opening is that of the start.
    EXPECT_EQ(a->opens.load(), 1);
    EXPECT_EQ(b->opens.load(), 1);
    EXPECT_TRUE(MessageLog::Instance().Take().empty());
    const uint8_t out[2] = { 1, 2 };
    ASSERT_GT(a->WriteData(out, 2), 0);
    uint8_t in[8] = {};
    EXPECT_EQ(ReadWithin(*b, in, sizeof in), 2);
}

// B's second frame follows while A's first received frame still waits for its reader, and A
// queues a frame of its own meanwhile: every frame arrives, each side once and in order.
TEST_P(LinkPair, frameQueuedWhileAReceivedFrameWaits_noFrameIsLost)
{
    Start(true, true);
    const uint8_t b1[6] = { 1, 2, 3, 4, 5, 6 }, b2[6] = { 11, 12, 13, 14, 15, 16 };
    const uint8_t a1[6] = { 21, 22, 23, 24, 25, 26 };
    ASSERT_EQ(b->WriteData(b1, 6), 10);
    ASSERT_EQ(b->WriteData(b2, 6), 10) << "B1 got its verdict";
    ASSERT_EQ(a->WriteData(a1, 6), 10);
    // Time for the frames to meet while nobody reads, so that A holds B1 with B2 behind it and its
    // own frame under way.
    std::this_thread::sleep_for(50ms);
    uint8_t in[64] = {};
    ASSERT_EQ(ReadWithin(*a, in, sizeof in), 6);
    EXPECT_EQ(0, std::memcmp(in, b1, 6));
    ASSERT_EQ(ReadWithin(*a, in, sizeof in), 6) << "B2 must not be lost";
    EXPECT_EQ(0, std::memcmp(in, b2, 6));
    ASSERT_EQ(ReadWithin(*b, in, sizeof in), 6);
    EXPECT_EQ(0, std::memcmp(in, a1, 6));
    // Both sides settled their last frame: the next write goes out without waiting.
    ASSERT_EQ(a->WriteData(a1, 6), 10);
    ASSERT_EQ(ReadWithin(*b, in, sizeof in), 6);
    EXPECT_TRUE(MessageLog::Instance().Take().empty());
}

// Each side writes, then reads, in its own thread as model code on two machines would: the
// frames meet on the way, every frame arrives once, and neither side waits out a verdict.
TEST_P(LinkPair, framesWrittenByBothSidesAtOnce_crossWithoutTimeouts)
{
    Start(true, true);
    const auto start = std::chrono::steady_clock::now();
    // Reports through a string, because a fatal assertion in a helper thread would leave only that
    // function. The first byte tells the sender and the third the round, so a lost, repeated or
    // swapped frame shows up.
    auto exchange = [](FdDevice* self, uint8_t mine, uint8_t theirs, std::string* fault) {
        for (int round = 0; round < 20 && fault->empty(); ++round) {
            const uint8_t out[3] = { mine, 0, uint8_t(round) };
            uint8_t in[64] = {};
            if (self->WriteData(out, 3) != 7)
                *fault = "write " + std::to_string(round);
            else if (ReadWithin(*self, in, sizeof in) != 3 || in[0] != theirs
                || in[2] != uint8_t(round))
                *fault = "read " + std::to_string(round);
        }
    };
    std::string faultA, faultB;
    std::thread sideB(exchange, b.get(), uint8_t(7), uint8_t(1), &faultB);
    exchange(a.get(), 1, 7, &faultA);
    sideB.join();
    EXPECT_EQ(faultA, "");
    EXPECT_EQ(faultB, "");
    // A verdict that had to time out would cost more than a second, which this limit leaves little
    // room for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    EXPECT_TRUE(MessageLog::Instance().Take().empty());
}

TEST_P(LinkPair, destroyedWithFramesInFlight_endsCleanly)
{
    Start(true, true);
    std::atomic<bool> stop { false };
    // The results are ignored, since writes may fail once the peer is gone.
    std::thread writer([&] {
        uint8_t out[32] = { 1 };
        while (!stop.load())
            a->WriteData(out, sizeof out);
    });
    uint8_t in[64];
    for (int i = 0; i < 50; ++i)
        b->ReadData(in, sizeof in);
    b.reset(); // the peer goes away mid-exchange
    std::this_thread::sleep_for(20ms);
    // The writer may be inside WriteData at this moment. The call has to come back even though no
    // verdict will arrive, or the join below would never end.
    a->ExitThread();
    stop = true;
    writer.join();
    // Only after the join, because the writer uses the device until then.
    a.reset();
    SUCCEED();
}

INSTANTIATE_TEST_SUITE_P(Transports, LinkPair,
    ::testing::Values(Transport { "socketpair", &MakeSocketPair }, Transport { "pty", &MakePty }),
    [](const auto& info) { return std::string(info.param.name); });

class RawPeer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Sim_SetSimDisplayMsgCallBack(&MessageLog::Record);
        MessageLog::Instance().Take();
        ends = SocketPair();
        // Not yet initialized: each test picks its own settings.
        device = std::make_unique<FdDevice>(ends.first);
    }
    void TearDown() override
    {
        device.reset();
        close(ends.first);
        close(ends.second);
    }
    void PeerWrite(const std::vector<uint8_t>& bytes)
    {
        ASSERT_EQ(::write(ends.second, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    std::vector<uint8_t> PeerRead(std::chrono::milliseconds limit)
    {
        // Collects for the whole limit and does not stop at the first bytes, so a size check also
        // shows that nothing extra came.
        std::vector<uint8_t> got;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            uint8_t chunk[256];
            const ssize_t r = ::read(ends.second, chunk, sizeof chunk);
            if (r > 0)
                got.insert(got.end(), chunk, chunk + r);
            std::this_thread::sleep_for(1ms);
        }
        return got;
    }

    std::pair<int, int> ends;
    std::unique_ptr<FdDevice> device;
};

TEST_F(RawPeer, twoFramesInOneRead_bothReachTheReader)
{
    device->Initialize(1, false, 0, true, false, false);
    device->EnableReceive(32);
    // Frames of 5 and 6 bytes. The rest of the read after the first one has to be kept for the
    // next. The checksum byte is present even with checksums off.
    PeerWrite({ 't', 2, 0, 'a', 'b', 't', 3, 0, 'c', 'd', 'e' });
    uint8_t in[32] = {};
    ASSERT_EQ(ReadWithin(*device, in, sizeof in), 2);
    EXPECT_EQ(0, std::memcmp(in, "ab", 2));
    ASSERT_EQ(ReadWithin(*device, in, sizeof in), 3);
    EXPECT_EQ(0, std::memcmp(in, "cde", 3));
}

TEST_F(RawPeer, frameLongerThanTheBuffer_isRefusedWithAMessage)
{
    device->Initialize(2, false, 0, true, false, false);
    device->EnableReceive(8);
    std::vector<uint8_t> frame = { 't', 44, 1, 0 }; // announces 300 payload bytes
    // Only 20 of the 300 bytes follow, so the refusal rests on the announced length and not on the
    // amount received.
    frame.resize(4 + 20, 'x');
    PeerWrite(frame);
    uint8_t in[8] = {};
    const int r = ReadWithin(*device, in, sizeof in, 500ms);
    EXPECT_LE(r, -1) << "a cut frame must not be handed on";
    EXPECT_EQ(
        MessageLog::Instance().Count("iodevice: received frame longer than the receive buffer"), 1);
}

TEST_F(RawPeer, unansweredFrame_timesOutAndGoesOutAgain)
{
    device->Initialize(1, true, 0, true, false, true);
    device->EnableSend(16);
    ASSERT_TRUE(WaitConnected(*device));
    const uint8_t out[3] = { 1, 2, 3 };
    ASSERT_EQ(device->WriteData(out, 3), 6);
    // Ends before the verdict is overdue, so exactly one frame of 3 + 3 bytes is seen.
    const std::vector<uint8_t> first = PeerRead(1000ms);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[0], 't');
    EXPECT_EQ(first[1], 3);
    EXPECT_EQ(first[2], 6);
    EXPECT_EQ(MessageLog::Instance().Count("iodevice: send confirmation recv timeout"), 0);
    // Once the verdict is overdue the link reopens and the same frame goes out again.
    const std::vector<uint8_t> again = PeerRead(1500ms);
    EXPECT_EQ(MessageLog::Instance().Count("iodevice: send confirmation recv timeout"), 1);
    ASSERT_EQ(again.size(), 6u);
    // The code byte is left out, as it may carry another verdict the second time.
    EXPECT_EQ(std::vector<uint8_t>(again.begin() + 1, again.end()),
        std::vector<uint8_t>(first.begin() + 1, first.end()));
    EXPECT_GE(device->opens.load(), 2);
    // An empty frame whose code alone settles the outstanding one; until then the next write could
    // not go out.
    PeerWrite({ 'u', 0, 0 });
    ASSERT_TRUE(WaitConnected(*device));
    EXPECT_EQ(device->WriteData(out, 3), 6);
}

TEST_F(RawPeer, rejectedVerdict_sendsTheLastFrameAgain)
{
    device->Initialize(1, true, 0, true, false, true);
    device->EnableSend(16);
    ASSERT_TRUE(WaitConnected(*device));
    const uint8_t out[2] = { 5, 6 };
    ASSERT_GT(device->WriteData(out, 2), 0);
    ASSERT_EQ(PeerRead(100ms).size(), 5u);
    PeerWrite({ 'v', 0, 0 });
    // Far shorter than the verdict's time limit, so the second copy can come only from the
    // rejection.
    const std::vector<uint8_t> again = PeerRead(200ms);
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(again[3], 5);
    EXPECT_EQ(again[4], 6);
}

// With no receive requested (sync mode) the link waits for the verdict on its own; the peer's
// answer is a data frame whose code byte carries the verdict, and the frame must stay whole.
TEST_F(RawPeer, verdictOnADataFrame_leavesTheFrameForTheReader)
{
    device->Initialize(2, true, 0, true, false, true);
    device->EnableSend(16);
    device->EnableReceive(16);
    device->EnableSyncMode(true);
    ASSERT_TRUE(WaitConnected(*device));
    const uint8_t out[2] = { 5, 6 };
    ASSERT_EQ(device->WriteData(out, 2), 6);
    ASSERT_EQ(PeerRead(100ms).size(), 6u);
    // A verdict and data in one frame: length 3, sum 1 + 2 + 3 = 6.
    PeerWrite({ 'u', 3, 0, 6, 1, 2, 3 });
    // This write has to wait for the verdict and so reads the peer's frame itself; it must keep
    // the payload for the ReadData below.
    ASSERT_EQ(device->WriteData(out, 2), 6) << "the verdict settled the first frame";
    uint8_t in[16] = {};
    ASSERT_EQ(ReadWithin(*device, in, sizeof in), 3);
    EXPECT_EQ(0, std::memcmp(in, "\x01\x02\x03", 3));
    const std::vector<uint8_t> second = PeerRead(100ms);
    // At least, because an answer to the peer's frame may follow the second one.
    ASSERT_GE(second.size(), 6u);
    EXPECT_EQ(second[0], 't') << "sent before the peer's frame was received";
    EXPECT_TRUE(MessageLog::Instance().Take().empty());
}

TEST_F(RawPeer, blockingReadOnAQuietPeer_timesOutWithTheFailedReceiveMarker)
{
    // The fifth argument turns on blocking reads, so ReadData itself waits out the limit.
    device->Initialize(2, true, 0, true, true, true);
    device->EnableReceive(16);
    ASSERT_TRUE(WaitConnected(*device));
    uint8_t in[16] = {};
    const auto start = std::chrono::steady_clock::now();
    const int r = device->ReadData(in, sizeof in);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r, -4) << "minus the header size marks the failed receive";
    EXPECT_GE(waited, 1900ms);
    EXPECT_LT(waited, 4000ms);
    const std::vector<Message> messages = MessageLog::Instance().Take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "iodevice: data recv timeout");
    EXPECT_EQ(messages[0].level, 2);
    // The reopening happens on the link thread, some time after the failed read returned.
    for (int i = 0; i < 500 && device->opens.load() < 2; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(device->opens.load(), 2) << "device state 1 reopens the link";
    // The link works again: a frame from the peer reaches the next blocking read.
    ASSERT_TRUE(WaitConnected(*device));
    PeerWrite({ 't', 2, 0, 3, 1, 2 });
    EXPECT_EQ(device->ReadData(in, sizeof in), 2);
    EXPECT_EQ(in[0], 1);
}

TEST_F(RawPeer, missingDevice_isReopenedAtABoundedRate)
{
    device->state = 0;
    device->Initialize(1, false, 0, true, false, false);
    std::this_thread::sleep_for(400ms);
    EXPECT_GE(device->opens.load(), 1);
    // Each failed attempt is followed by a pause; without one, 400 ms would see far more openings.
    EXPECT_LE(device->opens.load(), 3);
}

TEST_F(RawPeer, stateChange_reopensTheDevice)
{
    device->state = 0;
    device->Initialize(1, false, 0, true, false, false);
    std::this_thread::sleep_for(150ms);
    const int before = device->opens.load();
    device->state = 1;
    std::this_thread::sleep_for(250ms);
    // The state stays at 1 after the change, so a link that reopened at every look would count
    // more than one.
    EXPECT_EQ(device->opens.load(), before + 1);
}

TEST_F(RawPeer, writeEdgeCases)
{
    device->Initialize(1, true, 0, false, false, false);
    device->EnableSend(8);
    ASSERT_TRUE(WaitConnected(*device));
    const uint8_t big[9] = {};
    EXPECT_EQ(device->WriteData(big, 0), 0) << "no empty frames with send-empty off";
    EXPECT_EQ(device->WriteData(big, 9), -1) << "over the send buffer";
    EXPECT_EQ(device->WriteData(big, -1), -1);
    // 8 payload bytes and a 3-byte header. None of the refused calls above may have left the link
    // busy.
    EXPECT_EQ(device->WriteData(big, 8), 11) << "the send state stayed free";
    // One frame in total: the refused writes put nothing on the wire.
    EXPECT_EQ(PeerRead(100ms).size(), 11u);
}

TEST_F(RawPeer, exitThreadTwice_returnsAtOnce)
{
    device->Initialize(1, false, 0, true, false, false);
    device->ExitThread();
    const auto start = std::chrono::steady_clock::now();
    // The thread is already gone, so the second call must not wait for it.
    device->ExitThread();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
}

// ReceiveAll over scripted reads, without a link thread.
class ScriptedDevice : public SimIODevice
{
public:
    // Applies the settings without starting a thread, so the test is the only caller of
    // ReceiveBytes.
    explicit ScriptedDevice(int width) { ApplySettings(width, false, 0, true, false, false); }
    void CloseDevice() override { }
    void OpenDevice() override { }
    int GetDeviceState() override { return 2; }
    void GetChunkSizes(int*, int*) override { }
    int SendBytes(const uint8_t*, int count) override { return count; }
    int ReceiveBytes(uint8_t* buffer, int capacity) override
    {
        if (reads.empty())
            return 0;
        std::vector<uint8_t>& next = reads.front();
        // One call never joins two scripted reads, and what does not fit stays for the next call.
        // The boundaries in the script are therefore the ones ReceiveAll sees.
        const int n = std::min<int>(capacity, static_cast<int>(next.size()));
        std::memcpy(buffer, next.data(), static_cast<size_t>(n));
        next.erase(next.begin(), next.begin() + n);
        if (next.empty())
            reads.pop_front();
        return n;
    }
    std::deque<std::vector<uint8_t>> reads;
};

struct ReceiveCase
{
    const char* name;
    int width;
    int capacity;
    std::vector<std::vector<uint8_t>> reads;
    // Header and payload length together, 0 for silence or -1 for a frame that stopped midway.
    int expected;
};

class ReceiveAllCases : public ::testing::TestWithParam<ReceiveCase>
{
};

// 300 at width 2 gives the length bytes 44 and 1. The extra bytes follow the frame without being
// announced.
std::vector<uint8_t> Frame(int width, int payload, uint8_t code = 't', int extra = 0)
{
    std::vector<uint8_t> f(1, code);
    for (int i = 0; i < width; ++i)
        f.push_back(static_cast<uint8_t>(payload >> (8 * i)));
    f.push_back(0);
    f.resize(f.size() + static_cast<size_t>(payload + extra), 0x11);
    return f;
}

TEST_P(ReceiveAllCases, returnsTheFrameLength)
{
    const ReceiveCase& c = GetParam();
    ScriptedDevice device(c.width);
    device.reads.assign(c.reads.begin(), c.reads.end());
    // At least one byte, so that data() points to real storage for a capacity of 0 as well.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::max(c.capacity, 1)));
    EXPECT_EQ(device.ReceiveAll(buffer.data(), c.capacity, 50), c.expected);
}

// The 304 is 4 + 300 without the 20 bytes behind the frame. A read that starts with an unknown
// code is dropped whole, including the 't' inside it, so the 4 is the frame after it. Width 0 has
// no length to go by and fills the capacity of 6.
INSTANTIATE_TEST_SUITE_P(Frames, ReceiveAllCases,
    ::testing::Values(ReceiveCase { "capacityZero", 1, 0, {}, 0 },
        ReceiveCase { "width2_300Payload_moreInTheRead", 2, 400, { Frame(2, 300, 't', 20) }, 304 },
        ReceiveCase { "width1_5Payload", 1, 400, { Frame(1, 5) }, 8 },
        ReceiveCase { "bytesInPieces", 1, 400, { { 'u' }, { 3 }, { 0, 1 }, { 2, 3 } }, 6 },
        ReceiveCase { "garbageStart_isDropped", 1, 400, { { 'x', 't', 1 }, Frame(1, 1) }, 4 },
        ReceiveCase { "silence_isTimeout", 1, 400, {}, 0 },
        ReceiveCase { "partialThenSilence_isFailure", 1, 400, { { 't', 9, 0, 1 } }, -1 },
        ReceiveCase { "width0_fillsTheBuffer", 0, 6, { { 'v', 0, 1, 2 }, { 3, 4 } }, 6 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReceiveAll, leftoverOfOneRead_startsTheNextFrame)
{
    ScriptedDevice device(1);
    std::vector<uint8_t> two = Frame(1, 2);
    const std::vector<uint8_t> second = Frame(1, 3, 'u');
    two.insert(two.end(), second.begin(), second.end());
    device.reads.push_back(two);
    uint8_t buffer[64];
    EXPECT_EQ(device.ReceiveAll(buffer, sizeof buffer, 50), 5);
    // The script is empty by now, so these 6 bytes can come only from what the first call left
    // over.
    EXPECT_EQ(device.ReceiveAll(buffer, sizeof buffer, 50), 6);
    EXPECT_EQ(buffer[0], 'u');
}

struct ReadScript
{
    std::deque<int> counts;
    int calls = 0;
};

int ScriptedRead(void* context, uint8_t* position, int count)
{
    auto* script = static_cast<ReadScript*>(context);
    ++script->calls;
    if (script->counts.empty())
        return 0;
    // Never more than the room offered: 12 scripted bytes give 10, and the other 2 are gone with
    // the entry.
    const int n = std::min(count, script->counts.front());
    script->counts.pop_front();
    std::memset(position, 0xAB, static_cast<size_t>(n));
    return n;
}

TEST(RecvDataFromDevice, negativeWaits_makeOneRead)
{
    ReadScript three { { 3 } };
    uint8_t buffer[11];
    // Filled with 0xFF so that the 0 found behind the data must have been written by the call. The
    // eleventh byte leaves room for it when all 10 are used.
    std::memset(buffer, 0xFF, sizeof buffer);
    EXPECT_EQ(RecvDataFromDevice(&ScriptedRead, &three, buffer, 10, -1, -1), 3);
    EXPECT_EQ(buffer[3], 0);
    EXPECT_EQ(three.calls, 1);
    ReadScript twelve { { 12 } };
    EXPECT_EQ(RecvDataFromDevice(&ScriptedRead, &twelve, buffer, 10, -1, -1), 10);
    EXPECT_EQ(twelve.calls, 1);
}

TEST(RecvDataFromDevice, laterWait_gathersPiecesUntilFull)
{
    // 4 + 3 + 3 fill the 10 bytes; the empty reads between the pieces must not end the gathering.
    ReadScript pieces { { 4, 0, 3, 0, 3 } };
    uint8_t buffer[11];
    EXPECT_EQ(RecvDataFromDevice(&ScriptedRead, &pieces, buffer, 10, 5, 5), 10);
    ReadScript stalls { { 2 } };
    EXPECT_EQ(RecvDataFromDevice(&ScriptedRead, &stalls, buffer, 10, 5, 2), 2);
    EXPECT_EQ(stalls.calls, 4) << "one read with bytes, then three empty ones";
}

} // namespace
