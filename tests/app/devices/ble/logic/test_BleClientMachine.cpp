// The BLE client's exchange with its helper, one step per model call, against a host of the
// test's own (its log shows what each step asked for).
#include "FakeBleHost.h"
#include "app/devices/ble/logic/BleClientMachine.h"
#include "app/devices/ble/logic/BleLinkMessages.h"

#include <gtest/gtest.h>

using Log = std::vector<std::string>;

namespace {

// Its 20 characters are what the log entry "send 4 20" counts: message type 4, then the length.
const QByteArray kConfiguration = "1;2;3;4;5;6;16;a$b;c";

class BleMachine : public testing::Test
{
protected:
    explicit BleMachine(bool local = true)
        : m_machine(m_host, kConfiguration, local)
    {
    }

    // Command 0 polls, 1 asks for a data exchange, and a negative one (-1 and -2 here) resets. The
    // output lengths are read from the members at each call, so a test can change them between
    // steps.
    void Step(int command = 0, int inLength = 4)
    {
        m_machine.Process(m_in, inLength, m_out1, m_out1Length, m_out2, m_out2Length, command);
    }
    // A local client up to the ready state: helper, link, start, configuration, ready.
    void BringUp()
    {
        Step(); // helper
        Step(); // link
        Step(); // message 3
        m_host.Queue(BleLinkMessages::kConfigure, "?");
        Step(); // takes 4
        Step(); // message 4
        m_host.Queue(BleLinkMessages::kReady, "?");
        Step(); // takes 1
        // ASSERT_* leaves only this helper, not the calling test. After a failure here the test
        // goes on with an uncleared log, so look at this failure first.
        ASSERT_EQ(m_machine.State(), 5);
        ASSERT_FALSE(m_machine.Waiting());
        // Emptied so that a test sees only what its own steps cause.
        m_host.TakeLog();
        m_host.TakeReports();
        m_host.m_sent.clear();
    }

    // Must stay declared before m_machine: members are built in declaration order, and the
    // machine's constructor is given this host.
    FakeBleHost m_host;
    BleClientMachine m_machine;
    unsigned char m_in[4] = { 1, 2, 3, 4 };
    unsigned char m_out1[4] = {};
    // With m_out1 this makes 4 + 6 = 10 bytes, the length of the reply "ABCDefghij" used below.
    unsigned char m_out2[6] = {};
    int m_out1Length = 4;
    int m_out2Length = 6;
};

class RemoteBleMachine : public BleMachine
{
protected:
    RemoteBleMachine()
        : BleMachine(false)
    {
    }
};

TEST_F(BleMachine, aLocalServerStartsTheHelperThenTheLinkThenSendsTheStart)
{
    Step();
    EXPECT_EQ(m_host.TakeLog(), Log { "start helper" });
    EXPECT_EQ(m_machine.State(), 3);
    Step();
    EXPECT_EQ(m_host.TakeLog(), Log { "create link" });
    EXPECT_EQ(m_host.TakeReports(), Log { "1 SimBleClient: Server communication initialized." });
    Step();
    EXPECT_EQ(m_host.TakeLog(), Log { "send 3 16" });
    EXPECT_TRUE(m_machine.Waiting());
    // Three time-outs are left after a send. When the helper stays silent, the first two cause a
    // resend and the third a reset.
    EXPECT_EQ(m_machine.RetriesLeft(), 3);
    m_host.Queue(BleLinkMessages::kConfigure, "?");
    Step();
    // Taking the reply and sending the next message are separate steps here: reply 4 only moves
    // the machine to state 2, and the step after that sends the configuration.
    EXPECT_EQ(m_machine.State(), 2);
    Step();
    EXPECT_EQ(m_host.TakeLog(), Log { "send 4 20" });
    EXPECT_EQ(m_host.m_sent.back().second, kConfiguration);
}

TEST_F(RemoteBleMachine, aRemoteServerWaitsForTheFirstReset)
{
    Step();
    EXPECT_EQ(m_host.TakeLog(), Log { "create link" });
    for (int i = 0; i < 5; ++i)
        Step(1);
    EXPECT_TRUE(m_host.TakeLog().empty()) << "state 0 sends nothing";
    // The reset takes a remote client from state 0 to 3. The log shows a flush alone, as there is
    // no local helper to delete.
    Step(-2);
    EXPECT_EQ(m_host.TakeLog(), Log { "flush" });
    EXPECT_EQ(m_machine.State(), 3);
    Step();
    EXPECT_EQ(m_host.TakeLog(), Log { "send 3 16" });
}

TEST_F(BleMachine, theExactTextLocalhostIsNoLocalServer)
{
    // The client decides by the address text; the machine is told. A remote client starts no
    // helper even with its state codes bad.
    BleClientMachine remote(m_host, kConfiguration, false);
    // For a local client this value means a failed helper and leads to a delete and a restart.
    m_host.m_helperState = -2;
    remote.Process(m_in, 4, m_out1, 4, m_out2, 6, 0);
    EXPECT_EQ(m_host.TakeLog(), Log { "create link" });
}

TEST_F(BleMachine, aDataExchangeFillsBothBlocksAndAsksForTheHelpersTexts)
{
    BringUp();
    Step(1);
    EXPECT_EQ(m_host.TakeLog(), Log { "send 14 4" });
    EXPECT_EQ(m_host.m_sent.back().second, QByteArray("\x01\x02\x03\x04", 4));
    EXPECT_EQ(m_machine.State(), 14);
    Step(1);
    EXPECT_TRUE(m_host.TakeLog().empty()) << "command 1 in state 14 sends nothing";
    m_host.Queue(BleLinkMessages::kData, "ABCDefghij");
    // One poll does two things: it copies the reply into the blocks and sends message 13 for the
    // helper's texts. The state then stays 4 until that request is answered.
    Step(0);
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(m_out1), 4), "ABCD");
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(m_out2), 6), "efghij");
    EXPECT_EQ(m_machine.State(), 4);
    EXPECT_EQ(m_host.TakeLog(), Log { "send 13 16" });
    EXPECT_TRUE(m_machine.Waiting());
    // The length is given because the text holds a NUL: 12 bytes of text, the NUL and 7 more bytes
    // make 20. What follows the last NUL is not reported.
    m_host.Queue(BleLinkMessages::kLog, QByteArray("3Helper says\0ignored", 20));
    Step(0);
    EXPECT_EQ(m_host.TakeReports(), Log { "3 Helper says" });
    EXPECT_EQ(m_machine.State(), 5);
    EXPECT_FALSE(m_machine.Waiting());
}

struct DataReplyCase
{
    const char* name;
    int out1;
    int out2;
    int command;
    // Whether the first output block is expected to hold the reply afterwards.
    bool copied;
};

class BleDataReply : public BleMachine, public testing::WithParamInterface<DataReplyCase>
{
};

TEST_P(BleDataReply, isCopiedOnlyWhenItFitsOnAPoll)
{
    BringUp();
    // Only the lengths told to the machine change; the arrays keep their 4 and 6 bytes. A wrongly
    // accepted case could therefore write past them.
    m_out1Length = GetParam().out1;
    m_out2Length = GetParam().out2;
    Step(1);
    m_host.TakeLog();
    m_host.Queue(BleLinkMessages::kData, "ABCDefghij");
    Step(GetParam().command);
    // The blocks start zeroed, so an 'A' can only come from the reply.
    EXPECT_EQ(m_out1[0] == 'A', GetParam().copied);
    EXPECT_EQ(m_machine.State(), 4);
    EXPECT_EQ(m_host.TakeLog(), Log { "send 13 16" }) << "the client goes on in every case";
}

// The reply has 10 bytes. 4 + 6 fits and 4 + 4 = 8 does not. -4 + 14 is also 10, so only the check
// for a negative length refuses it. With commands 1 and 7 the lengths fit, but the reply is taken
// and its data dropped.
INSTANTIATE_TEST_SUITE_P(Lengths, BleDataReply,
    testing::Values(DataReplyCase { "exactSum", 4, 6, 0, true },
        DataReplyCase { "shortOfTheSum", 4, 4, 0, false },
        DataReplyCase { "onACommandOneCall", 4, 6, 1, false },
        DataReplyCase { "onAnUnknownCommand", 4, 6, 7, false },
        DataReplyCase { "negativeLength", -4, 14, 0, false }),
    [](const testing::TestParamInfo<DataReplyCase>& info) { return std::string(info.param.name); });

TEST_F(BleMachine, aNullOutputBlockIsNeverWritten)
{
    BringUp();
    Step(1);
    m_host.Queue(BleLinkMessages::kData, "ABCDefghij");
    m_machine.Process(m_in, 4, nullptr, 4, m_out2, 6, 0);
    EXPECT_EQ(m_machine.State(), 4);
    // The second block is valid and still stays untouched: the reply is copied to both blocks or
    // to neither.
    EXPECT_EQ(m_out2[0], 0);
}

TEST_F(BleMachine, inputLargerThanTheBufferGrowsItFirst)
{
    BringUp();
    std::vector<unsigned char> big(5000, 0x5A);
    m_machine.Process(big.data(), 5000, m_out1, 4, m_out2, 6, 1);
    EXPECT_EQ(m_host.TakeLog(), Log { "send 14 5000" });
    // Compares the content too, since the log proves only the length.
    EXPECT_EQ(m_host.m_sent.back().second, QByteArray(5000, 0x5A));
}

TEST_F(BleMachine, repliesOfOtherTypesRecoverOrRestart)
{
    BringUp();
    Step(1);
    // A type without a state of its own leads to state 1, which sends message 2. A kStart reply to
    // that brings the client back to state 3, from where it starts over.
    m_host.Queue(77, "x");
    Step();
    EXPECT_EQ(m_machine.State(), 1);
    m_host.TakeLog();
    Step();
    EXPECT_EQ(m_host.TakeLog(), Log { "send 2 16" });
    m_host.Queue(BleLinkMessages::kStart, "x");
    Step();
    EXPECT_EQ(m_machine.State(), 3);
}

TEST_F(BleMachine, silentHelperIsAskedAgainTwiceThenTheClientResets)
{
    BringUp();
    Step(1);
    m_host.TakeLog();
    // Exactly the time-out is not enough; the wait must be longer, hence the + 1 in the steps
    // below.
    m_host.m_now += BleClientMachine::kReplyTimeoutMs;
    Step();
    EXPECT_TRUE(m_host.TakeLog().empty()) << "not more than 5000 ms yet";
    for (int resend = 0; resend < 2; ++resend) {
        m_host.m_now += BleClientMachine::kReplyTimeoutMs + 1;
        Step();
        EXPECT_EQ(m_host.TakeLog(), Log { "resend" });
    }
    EXPECT_TRUE(m_host.TakeReports().empty());
    // The third time-out sends nothing. It only reports and requests the reset, which the next
    // step carries out.
    m_host.m_now += BleClientMachine::kReplyTimeoutMs + 1;
    Step();
    EXPECT_TRUE(m_host.TakeLog().empty());
    const Log reports = m_host.TakeReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0],
        "3 SimBleClient: Server communication response timeout. Restarting BLE client.");
    EXPECT_FALSE(m_machine.Waiting());
    EXPECT_TRUE(m_machine.ResetRequested());
    // The reset restarts the helper; the new helper gets a new link.
    Step();
    EXPECT_EQ(m_host.TakeLog(), (Log { "delete helper", "flush" }));
    // Unlike the reply time-out, the pause is over as soon as its exact length is reached.
    m_host.m_now += BleClientMachine::kFirstBackoffMs;
    Step();
    EXPECT_EQ(m_host.TakeLog(), (Log { "start helper quiet", "drop link" }));
    Step();
    EXPECT_EQ(m_host.TakeLog(), Log { "create link" });
    Step();
    EXPECT_EQ(m_host.TakeLog(), Log { "send 3 16" });
}

TEST_F(BleMachine, aFailingHelperIsStartedAgainAfterAGrowingPauseAndReportedOnce)
{
    Step();
    Step();
    m_host.TakeLog();
    m_host.TakeReports();
    std::vector<int64_t> pauses;
    for (int failure = 0; failure < 8; ++failure) {
        m_host.m_helperState = 2; // ended
        // The helper state stays 2 during the whole pause, yet the count ends at 8, so a failure
        // is counted once and not at each poll.
        Step(); // notes the failure
        Step(); // the reset deletes it
        const int64_t failedAt = m_host.m_now;
        m_host.TakeLog();
        // The first log entry after the delete is the new start. The clock moves by 100 ms, and
        // the expected pauses are multiples of that, so they are measured exactly.
        while (m_host.TakeLog().empty()) {
            m_host.m_now += 100;
            Step();
        }
        pauses.push_back(m_host.m_now - failedAt);
        m_host.m_helperState = 0;
    }
    // The pause doubles from 1000 ms. After 16000 it would be 32000, which is cut to 30000 and
    // stays there. No reply arrives in this test, so nothing sets the streak back.
    EXPECT_EQ(
        pauses, (std::vector<int64_t> { 1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000 }));
    const Log reports = m_host.TakeReports();
    ASSERT_EQ(reports.size(), 1u) << "reported once while it keeps failing";
    // The first 45 characters end inside "stopped"; the rest of the report is left open.
    EXPECT_EQ(reports[0].substr(0, 45), "2 SimBleClient: The BLE helper qorv_ble stopp");
    EXPECT_EQ(m_machine.HelperFailures(), 8);
}

TEST_F(BleMachine, aHelperThatAnswersIsStartedAtOnceAfterItsNextFailure)
{
    Step();
    m_host.m_helperState = -2;
    Step();
    Step();
    m_host.m_now += 1000;
    Step(); // started again
    m_host.m_helperState = 1;
    Step(); // link
    Step(); // message 3
    m_host.Queue(BleLinkMessages::kConfigure, "?");
    Step();
    // It is the reply that ends the streak; starting the helper and making the link do not.
    EXPECT_EQ(m_machine.HelperFailures(), 0);
    m_host.TakeReports();
    m_host.m_helperState = 2;
    Step();
    Step();
    m_host.TakeLog();
    // Enough only because the streak was set back: a second failure in a row would wait 2000 ms.
    m_host.m_now += 1000;
    Step();
    EXPECT_EQ(m_host.TakeLog(), (Log { "start helper quiet", "drop link" }))
        << "after the first pause of a new streak";
    EXPECT_EQ(m_host.TakeReports().size(), 1u) << "the new streak is reported again";
}

TEST_F(BleMachine, aNewHelperWaitsUntilTheOldOneHasEnded)
{
    BringUp();
    Step(-1);
    m_host.m_ending = true;
    Step();
    Step();
    EXPECT_EQ(m_host.TakeLog(), (Log { "delete helper", "flush" }))
        << "its port may still be taken";
    m_host.m_ending = false;
    Step();
    // The clock has not moved since the reset, so a restart that was asked for has no pause,
    // unlike one after a failure. The old link is dropped in the step that starts the new helper.
    EXPECT_EQ(m_host.TakeLog(), (Log { "start helper", "drop link" }));
}

TEST_F(BleMachine, aResetRequestFromAnyCommandFlushesAndKeepsTheLink)
{
    BringUp();
    Step(1);
    m_host.TakeLog();
    m_machine.RequestReset();
    Step();
    EXPECT_EQ(m_host.TakeLog(), (Log { "delete helper", "flush" }));
    EXPECT_FALSE(m_machine.Waiting());
    // The reset itself leaves the link in place; it goes when the next helper starts.
    EXPECT_TRUE(m_host.m_link);
    Step(-1);
    // The helper is already deleted, so a second reset only flushes.
    EXPECT_EQ(m_host.TakeLog(), Log { "flush" });
}

TEST_F(BleMachine, manyHelperTextsAreCutToTheBound)
{
    BringUp();
    Step(1);
    m_host.Queue(BleLinkMessages::kData, "ABCDefghij");
    Step();
    QByteArray texts;
    // The NUL is appended as a QByteArray of one byte because adding the literal "\0" would add
    // nothing.
    for (int i = 0; i < 40; ++i)
        texts += "1text" + QByteArray(1, '\0');
    m_host.Queue(BleLinkMessages::kLog, texts);
    Step();
    const Log reports = m_host.TakeReports();
    // 32 of the 40 texts are shown, and one closing line tells of the other 8.
    ASSERT_EQ(reports.size(), size_t(BleLinkMessages::kMaxTextsPerReply + 1));
    EXPECT_EQ(reports.back(), "1 SimBleClient: 8 more texts of the BLE helper were not shown.");
}

} // namespace
