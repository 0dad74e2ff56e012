/*
 * Checks the framing, buffering and waiting rules of a link whose transport is three callbacks.
 * These are plain functions without a context argument, so they share g_wire, which the fixture
 * clears before each test. A test fills the arrived bytes, calls RecvData with a time of its own
 * choosing and then looks at the hand-over counters and m_received. Because the time is an
 * argument, waits of 5000 need no sleeping.
 */
#include "LinkTestSupport.h"
#include "model/links/QorvUdioComm.h"
#include "model/runtime/SimCallbacks.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace linktest;

namespace {

// The transport of the tests: what arrived so far, and what the callbacks were given.
struct Wire
{
    std::vector<uint8_t> arrived;
    std::vector<uint8_t> sent;
    int handOvers = 0;
    int lastHandOverCount = 0;
};
Wire g_wire;

int ArrivedCount()
{
    return static_cast<int>(g_wire.arrived.size());
}
int TakeArrived(uint8_t* frame, int count)
{
    ++g_wire.handOvers;
    g_wire.lastHandOverCount = count;
    // The arrived bytes are copied but not removed, so the next poll sees the same ones again; the
    // stalled-frame test relies on that. The count must fit both the arrived bytes and the frame.
    std::memcpy(frame, g_wire.arrived.data(), static_cast<size_t>(count));
    return count;
}
int Send(uint8_t* frame, int count)
{
    g_wire.sent.assign(frame, frame + count);
    return count;
}

// A sumDelta other than 0 spoils the checksum: { 1, 2, 3 } with 1 carries 7 in place of 6.
std::vector<uint8_t> Frame(const std::vector<uint8_t>& payload, int sumDelta = 0)
{
    uint8_t sum = 0;
    for (uint8_t b : payload)
        sum = static_cast<uint8_t>(sum + b);
    std::vector<uint8_t> f = { 't', static_cast<uint8_t>(payload.size()),
        static_cast<uint8_t>(payload.size() >> 8), static_cast<uint8_t>(sum + sumDelta) };
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

class UdioComm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_wire = {};
        Sim_SetSimDisplayMsgCallBack(&MessageLog::Record);
        MessageLog::Instance().Take();
        // Payloads of 3 bytes make frames of 7 with the 4-byte header.
        ASSERT_EQ(comm.Initialize(3, 3, false), 1);
        comm.SetDataRecvdSizeCallback(&ArrivedCount);
        comm.SetRecvDataCallback(&TakeArrived);
        comm.SetSendDataCallback(&Send);
    }
    QorvUdioComm comm;
};

TEST(UdioCommBuffers, equalSizesWithSharing_useOneBuffer)
{
    QorvUdioComm shared;
    ASSERT_EQ(shared.Initialize(8, 8, true), 1);
    EXPECT_EQ(shared.GetSendBuffer(), shared.GetRecvBuffer());
    QorvUdioComm apart;
    ASSERT_EQ(apart.Initialize(8, 8, false), 1);
    EXPECT_NE(apart.GetSendBuffer(), apart.GetRecvBuffer());
    ASSERT_EQ(apart.Initialize(4, 8, true), 1) << "sizes differ: no sharing";
    EXPECT_NE(apart.GetSendBuffer(), apart.GetRecvBuffer());
}

TEST(UdioCommBuffers, noSizes_changeNothing)
{
    QorvUdioComm comm;
    ASSERT_EQ(comm.Initialize(2, 2, false), 1);
    uint8_t* before = comm.GetSendBuffer();
    // Neither size is positive, so the call returns 0 and the existing buffers stay.
    EXPECT_EQ(comm.Initialize(0, -1, false), 0);
    EXPECT_EQ(comm.GetSendBuffer(), before);
}

TEST_F(UdioComm, sendData_framesThePayload)
{
    std::memcpy(comm.GetSendBuffer(), "\x01\x02\xFF", 3);
    EXPECT_EQ(comm.SendData(), 7);
    // 1 + 2 + 255 = 258, which leaves 2 in the checksum byte.
    EXPECT_EQ(g_wire.sent, (std::vector<uint8_t> { 't', 3, 0, 2, 1, 2, 0xFF }));
}

TEST_F(UdioComm, completeGoodFrame_setsTheFlagAndStopsPolling)
{
    g_wire.arrived = Frame({ 4, 5, 6 });
    comm.RecvData(0);
    EXPECT_EQ(comm.m_received, 1);
    EXPECT_EQ(0, std::memcmp(comm.GetRecvBuffer(), "\x04\x05\x06", 3));
    g_wire.arrived = Frame({ 7, 7, 7 });
    comm.RecvData(1);
    EXPECT_EQ(g_wire.handOvers, 1) << "the mailbox is full until model code clears the flag";
    comm.m_received = 0;
    comm.RecvData(2);
    EXPECT_EQ(g_wire.handOvers, 2);
    EXPECT_EQ(comm.GetRecvBuffer()[0], 7);
}

TEST_F(UdioComm, badSum_isHandedOverWithoutTheFlag)
{
    g_wire.arrived = Frame({ 1, 2, 3 }, 1);
    // The length is complete, so the bytes are taken; the sum is judged afterwards and keeps the
    // flag at 0.
    comm.RecvData(0);
    EXPECT_EQ(g_wire.handOvers, 1);
    EXPECT_EQ(comm.m_received, 0);
}

TEST_F(UdioComm, countAboveTheFrame_isRefused)
{
    // 5 payload bytes and the header make 9, more than the 7 the link has room for.
    g_wire.arrived = Frame({ 1, 2, 3, 4, 5 });
    comm.RecvData(0);
    EXPECT_EQ(g_wire.handOvers, 0) << "the callback would overrun the 7-byte frame";
    EXPECT_EQ(comm.m_received, 0);
    ASSERT_FALSE(MessageLog::Instance().Take().empty());
}

TEST_F(UdioComm, stalledPartialFrame_isHandedOverOnceAndTheWaitRestarts)
{
    g_wire.arrived = { 't', 3 };
    comm.RecvData(0);
    comm.RecvData(5000);
    EXPECT_EQ(g_wire.handOvers, 0) << "not more than 5000 yet";
    comm.RecvData(5001);
    EXPECT_EQ(g_wire.handOvers, 1);
    EXPECT_EQ(g_wire.lastHandOverCount, 2);
    // The wait began again at 5001: 10001 is exactly 5000 later and not yet enough, 10002 is.
    comm.RecvData(5002);
    comm.RecvData(10001);
    EXPECT_EQ(g_wire.handOvers, 1);
    comm.RecvData(10002);
    EXPECT_EQ(g_wire.handOvers, 2);
}

TEST_F(UdioComm, growingPartialFrame_keepsWaiting)
{
    g_wire.arrived = { 't' };
    comm.RecvData(0);
    g_wire.arrived = { 't', 3 };
    comm.RecvData(4000);
    // The byte that came by 4000 restarted the wait, so only 4000 have passed here, not 8000.
    comm.RecvData(8000);
    EXPECT_EQ(g_wire.handOvers, 0);
}

} // namespace
