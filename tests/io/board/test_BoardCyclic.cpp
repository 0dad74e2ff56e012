/*
 * Checks how BoardCyclic packs cyclic requests from bound variables and unpacks replies into them.
 * The fixture builds a node with one endpoint by hand; its IOs follow one status byte in the order
 * they were added, outputs in the request and inputs in the reply, so the expected offsets come
 * from the order of the Add calls. State stays in those structures between calls, and a second
 * call in a test builds on the first. Two further suites need no endpoint: one for scaling with
 * limits, one for number formats.
 */
#include "io/board/BoardCyclic.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// One endpoint under one node with the given IO kinds, freed with the fixture.
class CyclicFixture : public testing::Test
{
protected:
    // The first call creates the endpoint and fills the four parallel child vectors together, so
    // that index 0 means the same child in each. Later calls only append another IO. The returned
    // pointer stays valid while m_ios grows, because the vector moves the unique_ptr and not the
    // IO it owns.
    GPIO_IO_STRUCT* Add(uint8_t type)
    {
        if (!m_endpoint) {
            m_endpoint = std::make_unique<GPIO_ENDPOINT_STRUCT>();
            m_endpoint->node = &m_node;
            m_node.children.push_back(m_endpoint.get());
            m_node.child_is_endpoint.push_back(true);
            m_node.child_input_counts.push_back(0);
            m_node.child_output_counts.push_back(0);
        }
        m_ios.push_back(std::make_unique<GPIO_IO_STRUCT>());
        GPIO_IO_STRUCT* io = m_ios.back().get();
        io->type = type;
        io->enabled = true;
        io->endpoint = m_endpoint.get();
        io->analog.scale = 1.0;
        m_endpoint->ios.push_back(io);
        return io;
    }

    // Raw 0 to 4095 stands for min to max, so one raw step is (max - min) / 4095. The default is
    // what an analog output falls back to in the last round.
    static void Analog12Bit(GPIO_IO_STRUCT* io, double min, double max, float def)
    {
        io->analog.raw_min = 0;
        io->analog.raw_max = 4095;
        io->analog.range_min = min;
        io->analog.range_max = max;
        io->sel_range_default = def;
    }

    // Needs an earlier Add, which creates the endpoint dereferenced here.
    GPIO_ENDPOINT_STRUCT& Endpoint() { return *m_endpoint; }

    GPIO_NODE_STRUCT m_node;
    std::unique_ptr<GPIO_ENDPOINT_STRUCT> m_endpoint;
    std::vector<std::unique_ptr<GPIO_IO_STRUCT>> m_ios;
    BoardNumberFormat m_format;
};

TEST_F(CyclicFixture, analogInputAtFullScaleReadsTheRangeMaximum)
{
    GPIO_IO_STRUCT* io = Add(GPIO_IO_AII);
    Analog12Bit(io, -10, 10, 0);
    float variable = 0;
    io->analog.data = &variable;
    // Status byte 1, then 0x0FFF = 4095 with the low byte first. The returned 3 is the number of
    // reply bytes used: one for the status and two for the analog value.
    const uint8_t reply[] = { 0x01, 0xFF, 0x0F };
    EXPECT_EQ(BoardCyclic::ProcessEndpoint(Endpoint(), reply, m_format), 3);
    EXPECT_FLOAT_EQ(variable, 10.0f);
    EXPECT_EQ(Endpoint().sequence, 1);
    EXPECT_EQ(Endpoint().fresh_data_count, 1);
}

TEST_F(CyclicFixture, counterInCountingModeCarriesWraps)
{
    GPIO_IO_STRUCT* io = Add(GPIO_IO_PC);
    // -1 selects counting; the values 0 and 500 in the next test are periods for the rate.
    io->sel_resolution = -1;
    float variable = 0;
    io->analog.data = &variable;
    const uint8_t first[] = { 0, 0xFA, 0xFF }; // 65530
    const uint8_t second[] = { 0, 0x04, 0x00 };
    BoardCyclic::ProcessEndpoint(Endpoint(), first, m_format);
    EXPECT_FLOAT_EQ(variable, 65530.0f);
    // The 16-bit count drops from 65530 to 4, which is taken as one wrap: 65536 + 4 = 65540. Both
    // replies must go to the same IO, since a wrap shows only against the earlier count.
    BoardCyclic::ProcessEndpoint(Endpoint(), second, m_format);
    EXPECT_FLOAT_EQ(variable, 65540.0f);
}

TEST_F(CyclicFixture, counterRateIsCountsPerSecondAndZeroPeriodLeavesTheVariable)
{
    GPIO_IO_STRUCT* io = Add(GPIO_IO_PC);
    float variable = -1;
    io->analog.data = &variable;
    const uint8_t reply[] = { 0, 10, 0 };
    // A period of 0 allows no rate, so the -1 stored beforehand has to survive.
    io->sel_resolution = 0;
    BoardCyclic::ProcessEndpoint(Endpoint(), reply, m_format);
    EXPECT_FLOAT_EQ(variable, -1.0f);
    // 10 counts in 500 ms are 10 * 1000 / 500 = 20 per second.
    io->sel_resolution = 500;
    BoardCyclic::ProcessEndpoint(Endpoint(), reply, m_format);
    EXPECT_FLOAT_EQ(variable, 20.0f);
}

TEST_F(CyclicFixture, digitalOutputPacksNonZeroChannelsAndInputSplitsBits)
{
    GPIO_IO_STRUCT* out = Add(GPIO_IO_DO);
    GPIO_IO_STRUCT* in = Add(GPIO_IO_DI);
    // A non-zero value sets the bit of its channel, negative or not: 7 and -1 set bits 0 and 2,
    // which is 0x05.
    int32_t channels[3] = { 7, 0, -1 };
    for (int i = 0; i < 3; ++i)
        out->channels[i].data = &channels[i];
    uint8_t request[8] = {};
    // The input takes no room in the request, so the size is the status byte plus one 16-bit word.
    EXPECT_EQ(BoardCyclic::PrepareEndpoint(Endpoint(), request, false, m_format), 3);
    EXPECT_EQ(request[1], 0x05);
    EXPECT_EQ(request[2], 0x00);
    // The 9s show that both variables are written, the cleared bit too. The word 0x8000 has bit 15
    // set and bit 0 clear.
    int32_t bits[2] = { 9, 9 };
    in->channels[0].data = &bits[0];
    in->channels[15].data = &bits[1];
    const uint8_t reply[] = { 0, 0x00, 0x80 };
    BoardCyclic::ProcessEndpoint(Endpoint(), reply, m_format);
    EXPECT_EQ(bits[0], 0);
    EXPECT_EQ(bits[1], 1);
}

TEST_F(CyclicFixture, lastRoundSendsDefaults)
{
    GPIO_IO_STRUCT* aoi = Add(GPIO_IO_AOI);
    GPIO_IO_STRUCT* dout = Add(GPIO_IO_DO);
    GPIO_IO_STRUCT* udo = Add(GPIO_IO_UDO);
    Analog12Bit(aoi, 0, 10, 5.0f);
    float value = 7.5f;
    aoi->analog.data = &value;
    int32_t on = 1;
    dout->channels[0].data = &on;
    float user = 2.5f;
    udo->analog.data = &user;
    udo->sel_resolution_index = 1;
    // Status at byte 0, analog output at 1 and 2, digital output at 3 and 4, user output at 5 to
    // 8.
    uint8_t request[16] = {};
    BoardCyclic::PrepareEndpoint(Endpoint(), request, false, m_format);
    EXPECT_EQ(request[1] | request[2] << 8, 3071); // 7.5 V of 10 on 12 bits
    EXPECT_EQ(request[3], 1);
    uint32_t bits = 0;
    std::memcpy(&bits, request + 5, 4);
    const uint32_t sentUser = bits;
    // The variables are unchanged, so the differences come from the last-round flag alone. 4095 *
    // 5 / 10 = 2047.5 is cut to 2047, not rounded up. The normal round must come first, because
    // the user output repeats the value sent there.
    BoardCyclic::PrepareEndpoint(Endpoint(), request, true, m_format);
    EXPECT_EQ(request[1] | request[2] << 8, 2047); // the range default, 5 V
    EXPECT_EQ(request[3], 0);
    std::memcpy(&bits, request + 5, 4);
    EXPECT_EQ(bits, sentUser); // the last raw value again
}

TEST_F(CyclicFixture, quietMasterResendsTheHeldRawValues)
{
    GPIO_IO_STRUCT* aoi = Add(GPIO_IO_AOI);
    GPIO_IO_STRUCT* dout = Add(GPIO_IO_DO);
    Analog12Bit(aoi, 0, 10, 5.0f);
    float value = 7.5f;
    aoi->analog.data = &value;
    // Values the variables could not produce: 7.5 V would give 3071, and the digital output has no
    // variable bound. Finding them in the request shows that the held values were sent.
    aoi->raw_value = 123;
    dout->raw_value = 0x8001;
    m_format.quiet = true;
    uint8_t request[8] = {};
    BoardCyclic::PrepareEndpoint(Endpoint(), request, false, m_format);
    EXPECT_EQ(request[1] | request[2] << 8, 123);
    EXPECT_EQ(request[3] | request[4] << 8, 0x8001);
}

TEST_F(CyclicFixture, shortNodeReplyIsRefusedWithoutWritingAnyVariable)
{
    GPIO_IO_STRUCT* di = Add(GPIO_IO_DI);
    GPIO_IO_STRUCT* udi = Add(GPIO_IO_UDI);
    int32_t bit = 5;
    di->channels[0].data = &bit;
    float user = 3.0f;
    udi->analog.data = &user;
    udi->sel_resolution_index = 1;
    // The status byte and the whole digital word are present; only the user input is cut off. The
    // digital variable must keep its 5 all the same, so the length has to be checked before the
    // first IO is decoded.
    const uint8_t reply[] = { 1, 0xFF, 0xFF, 0, 0 }; // 5 of the 7 bytes
    EXPECT_EQ(BoardCyclic::NodeReplySize(m_node), 7);
    EXPECT_EQ(BoardCyclic::ProcessNode(m_node, reply, 5, m_format), -1);
    EXPECT_EQ(bit, 5);
    EXPECT_FLOAT_EQ(user, 3.0f);
    EXPECT_EQ(Endpoint().fresh_data_count, 0);
}

TEST_F(CyclicFixture, requestThatDoesNotFitIsRefused)
{
    Add(GPIO_IO_UDO);
    uint8_t request[5] = {};
    // A user output needs 4 bytes after the status byte, so 5 is the exact fit.
    EXPECT_EQ(BoardCyclic::PrepareNode(m_node, request, 4, false, m_format), -1);
    EXPECT_EQ(BoardCyclic::PrepareNode(m_node, request, 5, false, m_format), 5);
}

TEST_F(CyclicFixture, userInputIntegerAndReal)
{
    GPIO_IO_STRUCT* udi = Add(GPIO_IO_UDI);
    int32_t integer = 0;
    udi->analog.data = &integer;
    // Index 0 takes the four bytes as a signed integer and index 1 as a float. The bound variable
    // must have the matching type, since the data pointer accepts either.
    udi->sel_resolution_index = 0;
    const int32_t minus42 = -42;
    uint8_t reply[5] = { 0 };
    std::memcpy(reply + 1, &minus42, 4);
    BoardCyclic::ProcessEndpoint(Endpoint(), reply, m_format);
    EXPECT_EQ(integer, -42);
    float real = 0;
    udi->analog.data = &real;
    udi->sel_resolution_index = 1;
    const float value = 2.5f;
    std::memcpy(reply + 1, &value, 4);
    BoardCyclic::ProcessEndpoint(Endpoint(), reply, m_format);
    EXPECT_FLOAT_EQ(real, 2.5f);
}

TEST(BoardCyclicScale, limitsApplyOnlyWhenTheySpanMoreThanAnEpsilon)
{
    GPIO_ABLK_STRUCT block;
    block.scale = 2.0;
    block.offset = 1.0;
    EXPECT_DOUBLE_EQ(BoardCyclic::Scale(10.0, block), 21.0);
    block.lower_limit = 0;
    block.upper_limit = 5;
    EXPECT_DOUBLE_EQ(BoardCyclic::Scale(10.0, block), 5.0);
    // Equal limits count as no limits, so the result is 10 * 2 + 1 = 21 again and is not forced to
    // 3.
    block.lower_limit = block.upper_limit = 3;
    EXPECT_DOUBLE_EQ(BoardCyclic::Scale(10.0, block), 21.0);
}

struct FormatCase
{
    const char* name;
    bool use64;
    bool fixed;
    int bits;
};

class NumberFormatTable : public testing::TestWithParam<FormatCase>
{
};

// -2.75 is a sum of powers of two, so each format in the table holds it exactly and the round trip
// can be compared for equality.
TEST_P(NumberFormatTable, writtenValueReadsBack)
{
    BoardNumberFormat format;
    format.use64BitTypes = GetParam().use64;
    format.fixedPoint = GetParam().fixed;
    format.fractionBits = GetParam().bits;
    alignas(8) uint8_t variable[8] = {};
    BoardCyclic::WriteModelValue(variable, -2.75, format);
    EXPECT_DOUBLE_EQ(BoardCyclic::ReadModelValue(variable, format), -2.75);
    // A wrong factor used in both directions would still pass the round trip, so the stored
    // integer is checked as well: -2.75 * 65536 = -180224.
    if (format.fixedPoint && format.use64BitTypes) {
        int64_t raw;
        std::memcpy(&raw, variable, 8);
        EXPECT_EQ(raw, int64_t(-2.75 * (1 << format.fractionBits)));
    }
}

INSTANTIATE_TEST_SUITE_P(BoardCyclic, NumberFormatTable,
    testing::Values(FormatCase { "float32", false, false, 0 },
        FormatCase { "float64", true, false, 0 }, FormatCase { "fixed32", false, true, 8 },
        FormatCase { "fixed64", true, true, 16 }),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

} // namespace
