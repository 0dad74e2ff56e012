/*
 * Checks the SNTP client against a scripted server, without using the public ones. The exchange
 * tests send real UDP requests and count them, to see when the client retries and which replies it
 * accepts. The timestamp tests skip the network and hand a built packet straight to
 * ReadTransmitTime. Throughout, a failed call must leave the caller's time unchanged. Tests that
 * use sockets first make sure that a QCoreApplication exists.
 */
#include "FakeTimeServer.h"
#include "common/SntpQuery.h"

#include <QCoreApplication>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

using Script = FakeTimeServer::Script;

// 3,950,000,000 NTP seconds are 1,741,011,200 Unix seconds (2025-03-03 14:13:20 UTC).
constexpr quint32 kNtpSeconds = 3950000000u;
// NTP counts from 1900 and Unix from 1970, which is 2,208,988,800 seconds later: 3,950,000,000
// less that, times 1000.
constexpr qint64 kUnixMs = 1741011200000LL;
// An arbitrary but recognisable time; finding it again after a failure proves that nothing was
// written.
const QDateTime kUntouched = QDateTime::fromMSecsSinceEpoch(42, Qt::UTC);

// QCoreApplication keeps references to argc and argv, so they are static and outlive it. The
// instance is never deleted and serves all later tests; the check keeps a second one from being
// created.
void EnsureCoreApplication()
{
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = { name, nullptr };
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

struct ExchangeCase
{
    const char* what;
    Script script;
    bool expectSet;
    int expectRequests;
};

class SntpExchange : public testing::TestWithParam<ExchangeCase>
{
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
};

TEST_P(SntpExchange, setsTheTimeOnlyFromAWholeAnswerOfTheServer)
{
    const ExchangeCase& c = GetParam();
    // The fraction counts in units of 1/2^32 second, so 0x80000000 is half a second and accounts
    // for the 500 ms expected below.
    FakeTimeServer server(c.script, kNtpSeconds, 0x80000000u);
    ASSERT_NE(server.Port(), 0);
    QUdpSocket socket;
    // Port 0 lets the system pick a free port on the loopback address.
    ASSERT_TRUE(socket.bind(QHostAddress(QHostAddress::LocalHost), 0));

    QDateTime time = kUntouched;
    EXPECT_EQ(SntpQuery::AskServer(socket, server.Address(), server.Port(), time), c.expectSet);
    EXPECT_EQ(server.Requests(), c.expectRequests);
    if (c.expectSet) {
        EXPECT_EQ(time.toMSecsSinceEpoch(), kUnixMs + 500);
        EXPECT_EQ(time.timeSpec(), Qt::LocalTime);
    } else {
        EXPECT_EQ(time, kUntouched);
    }
}

// A short packet does not use up the attempt: the client goes on waiting and takes the full answer
// with one request sent. Silence, or a reply from another port, leads to a second request and then
// to failure. The label doubles as the test name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SntpExchange,
    testing::Values(ExchangeCase { "answer", Script::Answer, true, 1 },
        ExchangeCase { "noAnswerTriesTwice", Script::Silent, false, 2 },
        ExchangeCase { "shortPacketThenAnswer", Script::ShortThenAnswer, true, 1 },
        ExchangeCase { "shortPacketOnly", Script::ShortOnly, false, 2 },
        ExchangeCase { "answerFromAnotherPortIsIgnored", Script::FromAnotherPort, false, 2 },
        ExchangeCase { "secondAttemptAnswered", Script::SecondRequestOnly, true, 2 }),
    [](const testing::TestParamInfo<ExchangeCase>& info) { return std::string(info.param.what); });

TEST(SntpRequest, isAVersion3ClientPacketOf48Bytes)
{
    EnsureCoreApplication();
    FakeTimeServer server(Script::Answer, kNtpSeconds, 0);
    QUdpSocket socket;
    QDateTime time;
    ASSERT_TRUE(SntpQuery::AskServer(socket, server.Address(), server.Port(), time));
    QByteArray expected(48, '\0');
    // 0x1B is 00 011 011 in bits: no leap warning, version 3, mode 3 for a client. The other 47
    // bytes stay zero.
    expected[0] = char(0x1B);
    EXPECT_EQ(server.FirstRequest(), expected);
}

TEST(SntpRequest, failedSendsEndAfterTwoAttempts)
{
    EnsureCoreApplication();
    QUdpSocket socket;
    QDateTime time = kUntouched;
    // Port 0 of the any-address cannot be sent to.
    EXPECT_FALSE(SntpQuery::AskServer(socket, QHostAddress(QHostAddress::AnyIPv4), 0, time));
    EXPECT_EQ(time, kUntouched);
}

TEST(SntpServers, localServersAreNotAsked)
{
    EnsureCoreApplication();
    FakeTimeServer server(Script::Answer, kNtpSeconds, 0);
    QUdpSocket socket;
    QDateTime time = kUntouched;
    EXPECT_FALSE(
        SntpQuery::AskServers(socket, { "", "localhost", "127.0.0.1" }, server.Port(), time));
    // The server is scripted to answer, so a count of 0 shows that the names were skipped before
    // sending, not that a reply was lost.
    EXPECT_EQ(server.Requests(), 0);
    EXPECT_EQ(time, kUntouched);
}

TEST(SntpServers, fourPublicNamesDecodeFromTheirBase64Form)
{
    const QStringList names = SntpQuery::ServerNames();
    ASSERT_EQ(names.size(), 4);
    for (const QString& name : names)
        EXPECT_TRUE(name.endsWith(".pool.ntp.org")) << name.toStdString();
}

struct StampCase
{
    quint32 seconds;
    quint32 fraction;
    qint64 expectUnixMs;
};

void PrintTo(const StampCase& c, std::ostream* os)
{
    *os << c.seconds << "s+" << c.fraction;
}

class SntpTimeStamp : public testing::TestWithParam<StampCase>
{
};

TEST_P(SntpTimeStamp, convertsInThirtyTwoBitArithmetic)
{
    QDateTime time;
    ASSERT_TRUE(SntpQuery::ReadTransmitTime(
        FakeTimeServer::Answer(GetParam().seconds, GetParam().fraction), time));
    EXPECT_EQ(time.toMSecsSinceEpoch(), GetParam().expectUnixMs);
    EXPECT_EQ(time.timeSpec(), Qt::LocalTime);
}

// 0x40000000 is a quarter of 2^32, hence 250 ms. For seconds of 0 the subtraction wraps in 32
// bits: 2^32 - 2,208,988,800 = 2,085,978,496, a time in 2036 instead of one in 1900.
INSTANTIATE_TEST_SUITE_P(Cases, SntpTimeStamp,
    testing::Values(StampCase { kNtpSeconds, 0, kUnixMs },
        StampCase { kNtpSeconds, 0x40000000u, kUnixMs + 250 },
        StampCase { kNtpSeconds, 4294967u, kUnixMs }, // just under 1 ms truncates to 0
        StampCase { 2208988800u, 0, 0 }, // the Unix epoch
        StampCase { 0, 0, 2085978496000LL })); // after the 2036 wrap of the NTP era

TEST(SntpTimeStamp, shortAnswerIsRefused)
{
    QDateTime time = kUntouched;
    // 47 bytes are one short of a whole packet.
    EXPECT_FALSE(SntpQuery::ReadTransmitTime(FakeTimeServer::Answer(1, 1).left(47), time));
    EXPECT_EQ(time, kUntouched);
}

} // namespace
