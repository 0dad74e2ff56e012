// The stand-in device of an emulated board that has none behind it: it answers the board's raw
// output values with raw input values made of the same bytes in IO order.

#include "io/board/BoardFrame.h"
#include "io/board/SimGpioNode.h"
#include "io/transport/EmulatedBoardTransport.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Sealed(uint8_t code, const Bytes& payload)
{
    Bytes frame(BoardFrame::kHeaderSize + payload.size() + 1, 0);
    std::copy(payload.begin(), payload.end(), frame.begin() + BoardFrame::kHeaderSize);
    frame.resize(size_t(BoardFrame::Seal(frame.data(), code, int(payload.size()))));
    return frame;
}

Bytes Answer(EmulatedBoardTransport& port, const Bytes& frame)
{
    EXPECT_EQ(port.Write(frame.data(), int(frame.size())), int(frame.size()));
    Bytes reply(64);
    const int n = port.Read(reply.data(), int(reply.size()));
    reply.resize(size_t(n > 0 ? n : 0));
    return reply;
}

struct LoopCase
{
    const char* name;
    int udi;
    int udo;
    Bytes outputs;
    Bytes inputs;
};

class StandIn : public testing::TestWithParam<LoopCase>
{
};

TEST_P(StandIn, outputBytesComeBackAsInputBytes)
{
    const LoopCase& c = GetParam();
    SimGpioNode board;
    board.Init("b", 0, 0, 0, 0, 0, 0, 0, c.udi, c.udo);
    EmulatedBoardTransport port(&board);
    ASSERT_EQ(port.Open(), 1);
    EXPECT_EQ(Answer(port, Sealed(BoardFrame::kRequest, c.outputs)),
        Sealed(BoardFrame::kReply, c.inputs));
}

INSTANTIATE_TEST_SUITE_P(EmulatedBoardTransport, StandIn,
    testing::Values(LoopCase { "sameCounts", 1, 1, { 1, 2, 3, 4 }, { 1, 2, 3, 4 } },
        LoopCase { "moreInputs", 2, 1, { 1, 2, 3, 4 }, { 1, 2, 3, 4, 0, 0, 0, 0 } },
        LoopCase { "moreOutputs", 1, 2, { 1, 2, 3, 4, 5, 6, 7, 8 }, { 1, 2, 3, 4 } }),
    [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST(EmulatedBoardTransport, framesOfAnotherShape_getNoAnswer)
{
    SimGpioNode board;
    board.Init("b", 0, 0, 0, 0, 0, 0, 0, 1, 1);
    EmulatedBoardTransport port(&board);
    EXPECT_TRUE(Answer(port, Sealed(BoardFrame::kRequest, { 1, 2 })).empty());
    EXPECT_TRUE(Answer(port, Sealed(BoardFrame::kReply, { 1, 2, 3, 4 })).empty());
    Bytes badSum = Sealed(BoardFrame::kRequest, { 1, 2, 3, 4 });
    badSum[3] ^= 0xFF;
    EXPECT_TRUE(Answer(port, badSum).empty());
    EXPECT_TRUE(Answer(port, { 0x74, 4, 0 }).empty());
    EXPECT_EQ(port.Available(), 0);
}

} // namespace
