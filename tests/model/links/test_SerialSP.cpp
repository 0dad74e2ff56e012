#include "LinkTestSupport.h"
#include "SerialCommOverPty.h"
#include "model/links/SerialSP.h"
#include "model/runtime/SimCallbacks.h"

#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace linktest;
using namespace serialtest;
using namespace std::chrono_literals;

namespace {

class SerialPort : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set once: a helper thread of an abandoned opening may still report meanwhile.
        static std::once_flag once;
        std::call_once(once, [] { Sim_SetSimDisplayMsgCallBack(&MessageLog::Record); });
        MessageLog::Instance().Take();
        ends = PtyPair();
        g_portFd = ends.second;
        g_sendLimit = -1;
    }
    void TearDown() override
    {
        g_portFd = -1;
        close(ends.first);
        close(ends.second);
    }
    void PeerWrite(const std::string& bytes)
    {
        ASSERT_EQ(::write(ends.first, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        std::this_thread::sleep_for(20ms); // through the terminal layer
    }
    std::string PeerRead()
    {
        std::this_thread::sleep_for(20ms);
        std::string got;
        char chunk[512];
        ssize_t r;
        while ((r = ::read(ends.first, chunk, sizeof chunk)) > 0)
            got.append(chunk, size_t(r));
        return got;
    }

    std::pair<int, int> ends;
};

TEST_F(SerialPort, beginWithoutAnyName_reportsAndStaysClosed)
{
    SerialSP port;
    port.begin(115200, 1, nullptr);
    const auto messages = MessageLog::Instance().Take();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].level, 2);
    EXPECT_EQ(messages[0].text.rfind("SerialSP: Cannot access serial port ", 0), 0u);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.read(), -1);
    EXPECT_EQ(port.available(), -1);
    const uint8_t byte = 1;
    EXPECT_EQ(port.write(&byte, 1), -1);
}

TEST_F(SerialPort, beginAndEnd_reportOpeningAndClosing)
{
    {
        SerialSP port("COM0");
        port.begin(9600, 1, nullptr, true);
        EXPECT_TRUE(port.isOpen());
        port.begin(9600, 1, "COM7", true); // reopens under the given name, which does not exist
        EXPECT_TRUE(port.isOpen()) << "the handle stays set when the port did not open";
    }
    const auto messages = MessageLog::Instance().Take();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].text, "SerialSP: Serial port COM0 opened.");
    EXPECT_EQ(messages[0].level, 1);
    EXPECT_EQ(messages[1].text, "SerialSP: Current serial port closed.");
    EXPECT_EQ(messages[2].text, "SerialSP: Cannot access serial port COM7");
    EXPECT_EQ(messages[2].level, 2);
    EXPECT_EQ(messages[3].text, "SerialSP: Current serial port closed.");
}

TEST_F(SerialPort, slowOpening_doesNotHoldTheCaller)
{
    g_initDelayMs = 300;
    {
        SerialSP port("COM0");
        const auto start = std::chrono::steady_clock::now();
        port.begin(9600, 1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
        EXPECT_FALSE(port.isOpen()) << "closed until the port is there";
        EXPECT_EQ(port.read(), -1);
        std::this_thread::sleep_for(500ms);
        EXPECT_TRUE(port.isOpen());
        EXPECT_EQ(MessageLog::Instance().Count("SerialSP: Serial port COM0 opened."), 1);
    }
    const int closed = g_clears;
    SerialSP abandoned("COM0");
    abandoned.begin(9600, 1);
    const auto start = std::chrono::steady_clock::now();
    abandoned.end();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    // The helper thread closes the abandoned port once its opening is done.
    const auto bound = std::chrono::steady_clock::now() + 10s;
    while (g_clears == closed && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(10ms);
    EXPECT_EQ(g_clears, closed + 1) << "the abandoned port is closed by its helper";
    g_initDelayMs = 0;
}

TEST_F(SerialPort, readWithNothingBuffered_returnsAtOnce)
{
    SerialSP port("COM0");
    port.begin(9600, 1, nullptr, true);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port.read(), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 50ms);
}

TEST_F(SerialPort, availablePeekAndRead_loseNoBytes)
{
    SerialSP port("COM0");
    port.begin(9600, 1, nullptr, true);
    EXPECT_EQ(port.available(), 0);
    PeerWrite("abc");
    EXPECT_EQ(port.available(), 3);
    EXPECT_EQ(port.peek(0), 'a');
    EXPECT_EQ(port.peek(2), 'c');
    EXPECT_EQ(port.read(), 'a');
    uint8_t rest[8] = {};
    EXPECT_EQ(port.readBytes(rest, sizeof rest), 2);
    EXPECT_EQ(rest[0], 'b');
    EXPECT_EQ(rest[1], 'c');
}

TEST_F(SerialPort, byteTakenByTheFurtherPollOfAvailable_isKeptForRead)
{
    SerialSP port("COM0");
    port.begin(9600, 1, nullptr, true);
    ASSERT_EQ(port.available(), 0);
    // The terminal delivers between the port's own poll and the further one; either way, no
    // byte that arrived may go missing.
    PeerWrite("xy");
    std::string got;
    for (int i = 0; i < 4; ++i) {
        port.available();
        int c;
        while ((c = port.read()) >= 0)
            got.push_back(char(c));
    }
    EXPECT_EQ(got, "xy");
}

TEST_F(SerialPort, writeOf300_sends256AndKeeps44UntilFlush)
{
    SerialSP port("COM0");
    port.begin(9600, 1, nullptr, true);
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i);
    EXPECT_EQ(port.write(data.data(), 300), 300);
    EXPECT_EQ(PeerRead().size(), 256u);
    port.flush();
    const std::string rest = PeerRead();
    ASSERT_EQ(rest.size(), 44u);
    EXPECT_EQ(uint8_t(rest[0]), 256 % 256);
    EXPECT_EQ(port.write(data.data(), 0), 0);
}

TEST_F(SerialPort, endDropsBufferedBytes)
{
    SerialSP port("COM0");
    port.begin(9600, 1, nullptr, true);
    EXPECT_EQ(port.write(uint8_t('z')), 1);
    port.end();
    EXPECT_TRUE(PeerRead().empty());
    EXPECT_EQ(port.write(uint8_t('z')), -1);
}

TEST_F(SerialPort, refusedSend_isNotCountedAsWritten)
{
    SerialSP port("COM0");
    port.begin(9600, 1, nullptr, true);
    std::vector<uint8_t> data(256, 'q');
    g_sendLimit = 100; // partial sends are repeated until everything went
    EXPECT_EQ(port.write(data.data(), 256), 256);
    g_sendLimit = 0;
    EXPECT_EQ(port.write(data.data(), 256), 0);
}

} // namespace
