/*
 * Runs SerialSP on the slave end of a pseudo-terminal while the test plays the peer on the master
 * end. The port reaches its end through g_portFd, which therefore has to be set before begin().
 * Delays and send limits are globals too, so a test that changes the delay puts it back. What the
 * port reports is compared by text, level and order through the shared MessageLog.
 */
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
        // Withdrawn before the descriptors are closed, so a later opening cannot pick up a number
        // that may by then belong to something else.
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
        // The master is non-blocking, so the loop ends as soon as nothing more is waiting; an
        // empty string means that nothing was sent.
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
    // rfind with position 0 tests for the prefix alone; what follows it is left open.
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
        // The inner scope makes the destructor run before the messages are read; it gives the
        // fourth of them.
        SerialSP port("COM0");
        port.begin(9600, 1);
        EXPECT_TRUE(port.isOpen());
        port.begin(9600, 1, "COM7"); // reopens under the given name, which does not exist
        EXPECT_TRUE(port.isOpen()) << "the handle stays set when the port did not open";
    }
    const auto messages = MessageLog::Instance().Take();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].text, "SerialSP: Serial port COM0 opened.");
    EXPECT_EQ(messages[0].level, 1);
    // begin() on an open port closes that one first, so this comes ahead of the report on COM7.
    EXPECT_EQ(messages[1].text, "SerialSP: Current serial port closed.");
    EXPECT_EQ(messages[2].text, "SerialSP: Cannot access serial port COM7");
    EXPECT_EQ(messages[2].level, 2);
    EXPECT_EQ(messages[3].text, "SerialSP: Current serial port closed.");
}

// Model code writes right after begin(): an opening that the serial layer finishes in time is
// done, checked and reported when begin() returns.
TEST_F(SerialPort, begin_returnsWithThePortOpenAndReported)
{
    // Well under the roughly 2 s that begin() is willing to wait.
    g_initDelayMs = 300;
    SerialSP port("COM0");
    const auto start = std::chrono::steady_clock::now();
    port.begin(9600, 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
    EXPECT_EQ(MessageLog::Instance().Count("SerialSP: Serial port COM0 opened."), 1);
    // The delay is global and would slow down the openings of later tests.
    g_initDelayMs = 0;
    EXPECT_EQ(port.write(uint8_t('w')), 1);
    // A single byte stays in the port's buffer until it is flushed.
    port.flush();
    EXPECT_EQ(PeerRead(), "w");
}

struct OverdueCase
{
    const char* name;
    const char* port;
    bool endAtOnce; // the caller gives the port up while the serial layer still retries
    const char* lateMessage; // reported once the opening is done, or null
    // What isOpen() gives once the opening is done. It is true even for the missing COM7, since
    // the handle is set whether or not the port opened.
    bool openLater;
};

class OverdueOpening : public SerialPort, public ::testing::WithParamInterface<OverdueCase>
{
};

// A device the serial layer keeps retrying: begin() waits about 2 s, reports the port as not
// accessible and returns; the opening finishes on its own.
TEST_P(OverdueOpening, beginWaitsABoundedTime)
{
    const OverdueCase& c = GetParam();
    // Longer than begin() waits, so the opening is still running when it returns.
    g_initDelayMs = 2600;
    // The counter runs on across tests, so only the difference counts.
    const int clearsBefore = g_clears;
    SerialSP port("COM0");
    const auto start = std::chrono::steady_clock::now();
    port.begin(9600, 1, c.port);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The running opening has read its delay already and is not shortened by this.
    g_initDelayMs = 0;
    EXPECT_GE(waited, 1900ms);
    EXPECT_LT(waited, 2500ms);
    const std::string cannot = std::string("SerialSP: Cannot access serial port ") + c.port;
    EXPECT_EQ(MessageLog::Instance().Count(cannot), 1);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.write(uint8_t('w')), -1);
    if (c.endAtOnce)
        port.end();
    // About 2 s in begin() and these 1.2 s come to 3.2 s, past the 2.6 s the opening takes.
    std::this_thread::sleep_for(1200ms); // the opening is done by now
    const std::vector<Message> messages = MessageLog::Instance().Take();
    // For the missing device begin() has already reported the failure, and the late end of the
    // opening must not report it again.
    ASSERT_EQ(messages.size(), c.lateMessage ? 2u : 1u);
    if (c.lateMessage)
        EXPECT_EQ(messages[1].text, c.lateMessage);
    EXPECT_EQ(port.isOpen(), c.openLater);
    if (c.endAtOnce)
        EXPECT_EQ(g_clears, clearsBefore + 1) << "the abandoned port is closed by its helper";
}

INSTANTIATE_TEST_SUITE_P(SerialSP, OverdueOpening,
    ::testing::Values(OverdueCase { "missingDevice", "COM7", false, nullptr, true },
        OverdueCase { "lateDevice", "COM0", false, "SerialSP: Serial port COM0 opened.", true },
        OverdueCase { "abandoned", "COM0", true, nullptr, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialPort, readWithNothingBuffered_returnsAtOnce)
{
    SerialSP port("COM0");
    port.begin(9600, 1);
    const auto start = std::chrono::steady_clock::now();
    // An empty port gives -1 and not 0, which would be a valid byte.
    EXPECT_EQ(port.read(), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 50ms);
}

TEST_F(SerialPort, availablePeekAndRead_loseNoBytes)
{
    SerialSP port("COM0");
    port.begin(9600, 1);
    EXPECT_EQ(port.available(), 0);
    PeerWrite("abc");
    EXPECT_EQ(port.available(), 3);
    // Positions count from the next unread byte, and peeking removes nothing: the read below still
    // gets 'a', and 2 bytes remain for readBytes.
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
    port.begin(9600, 1);
    ASSERT_EQ(port.available(), 0);
    // The terminal delivers between the port's own poll and the further one; either way, no
    // byte that arrived may go missing.
    PeerWrite("xy");
    std::string got;
    // Several rounds of available() and read(), because a byte may come in at either call; the
    // order must hold across them.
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
    port.begin(9600, 1);
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i);
    // The result counts the bytes accepted, not those sent: one block of 256 goes out and 44 wait
    // for the flush.
    EXPECT_EQ(port.write(data.data(), 300), 300);
    EXPECT_EQ(PeerRead().size(), 256u);
    port.flush();
    const std::string rest = PeerRead();
    ASSERT_EQ(rest.size(), 44u);
    // The first byte kept back is data[256], whose value wrapped to 0.
    EXPECT_EQ(uint8_t(rest[0]), 256 % 256);
    EXPECT_EQ(port.write(data.data(), 0), 0);
}

TEST_F(SerialPort, endDropsBufferedBytes)
{
    SerialSP port("COM0");
    port.begin(9600, 1);
    EXPECT_EQ(port.write(uint8_t('z')), 1);
    port.end();
    // end() does not flush, so a caller that wants its last bytes sent must flush first.
    EXPECT_TRUE(PeerRead().empty());
    EXPECT_EQ(port.write(uint8_t('z')), -1);
}

TEST_F(SerialPort, refusedSend_isNotCountedAsWritten)
{
    SerialSP port("COM0");
    port.begin(9600, 1);
    std::vector<uint8_t> data(256, 'q');
    // 256 bytes go out as 100, 100 and 56.
    g_sendLimit = 100; // partial sends are repeated until everything went
    EXPECT_EQ(port.write(data.data(), 256), 256);
    // Now the port takes nothing, and write() has to end with 0 and not repeat the send forever.
    g_sendLimit = 0;
    EXPECT_EQ(port.write(data.data(), 256), 0);
}

} // namespace
