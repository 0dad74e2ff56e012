// The hand-over between the BLE client's state machine and its link worker.
#include "app/devices/ble/logic/BleLinkMailbox.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Work = BleLinkMailbox::Work;

// The parentheses of the call keep the list's commas inside one macro argument; a bare brace list
// in EXPECT_EQ would be split at them.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> bytes)
{
    return bytes;
}

TEST(BleLinkMailbox, aSendIsHandedOverByItsBuffer)
{
    BleLinkMailbox mailbox;
    std::vector<uint8_t> mine = Bytes({ 1, 2, 3, 9 });
    mailbox.PostSend(14, mine, 3);
    Work work;
    std::vector<uint8_t> worker;
    ASSERT_TRUE(mailbox.TakeWork(work, worker));
    EXPECT_TRUE(work.send);
    EXPECT_EQ(work.type, 14);
    EXPECT_EQ(work.length, 3);
    // The fourth byte arrives although only 3 were posted: the whole buffer changes hands. The
    // worker must go by work.length and not by the size of the vector.
    EXPECT_EQ(worker, Bytes({ 1, 2, 3, 9 }));
    // Work is handed out once, and the empty call also clears work.send, so a reused Work cannot
    // repeat the last send.
    EXPECT_FALSE(mailbox.TakeWork(work, worker));
    EXPECT_FALSE(work.send);
}

TEST(BleLinkMailbox, aReplyTakenBeforeAResetNeverReachesTheModel)
{
    BleLinkMailbox mailbox;
    Work work;
    std::vector<uint8_t> worker;
    mailbox.TakeWork(work, worker);
    const uint8_t reply[] = { 7, 7 };
    // The worker read the reply before it saw the flush.
    mailbox.RequestFlush();
    // work.epoch dates from before the flush, so the mailbox refuses this reply.
    mailbox.PutReply(14, reply, 2, work.epoch);
    std::vector<uint8_t> mine;
    uint8_t type = 0;
    EXPECT_EQ(mailbox.TakeReply(mine, type), 0);
    // A reply held when the flush comes goes too.
    mailbox.TakeWork(work, worker);
    mailbox.PutReply(14, reply, 2, work.epoch);
    // A new link discards a held reply just as a flush does, even one put with the then current
    // epoch.
    mailbox.RequestNewLink();
    EXPECT_EQ(mailbox.TakeReply(mine, type), 0);
    ASSERT_TRUE(mailbox.TakeWork(work, worker));
    EXPECT_EQ(work.link, BleLinkMailbox::LinkChange::New);
    // Accepted because this epoch was taken after the last reset.
    mailbox.PutReply(13, reply, 2, work.epoch);
    EXPECT_EQ(mailbox.TakeReply(mine, type), 2);
    EXPECT_EQ(type, 13);
    EXPECT_EQ(mine[0], 7);
}

TEST(BleLinkMailbox, aResetDropsASendNotMadeYet)
{
    BleLinkMailbox mailbox;
    std::vector<uint8_t> mine = Bytes({ 1 });
    mailbox.PostSend(14, mine, 1);
    mailbox.PostResend();
    // Must come after both posts: the flush cancels what is still pending, the resend included.
    mailbox.RequestFlush();
    Work work;
    std::vector<uint8_t> worker;
    ASSERT_TRUE(mailbox.TakeWork(work, worker));
    EXPECT_TRUE(work.flush);
    EXPECT_FALSE(work.send);
    EXPECT_FALSE(work.resend);
}

TEST(BleLinkMailbox, oneReplyIsHeldAtATime)
{
    BleLinkMailbox mailbox;
    const uint8_t reply[] = { 1, 2, 3 };
    // A fresh mailbox starts at epoch 0, so this reply counts as current.
    mailbox.PutReply(1, reply, 3, 0);
    EXPECT_FALSE(mailbox.ReplyRoom());
    std::vector<uint8_t> mine;
    uint8_t type = 0;
    EXPECT_EQ(mailbox.TakeReply(mine, type), 3);
    EXPECT_TRUE(mailbox.ReplyRoom());
    // A length of 0 means that no reply is held.
    EXPECT_EQ(mailbox.TakeReply(mine, type), 0);
}

// A model thread that sends numbered messages and takes numbered replies against a worker that
// echoes them, with flushes between; under ThreadSanitizer this checks the lock covers it all.
TEST(BleLinkMailboxStress, sendsAndRepliesCrossWithoutLoss)
{
    BleLinkMailbox mailbox;
    std::thread worker([&] {
        std::vector<uint8_t> bytes;
        Work work;
        while (!mailbox.QuitRequested()) {
            // TakeWork uses up the send, so without room for a reply the echo would be lost. The
            // model side takes each answer before it posts again, which keeps the room free.
            if (mailbox.TakeWork(work, bytes) && work.send && mailbox.ReplyRoom())
                mailbox.PutReply(work.type, bytes.data(), work.length, work.epoch);
            mailbox.WaitForWork(std::chrono::milliseconds(1));
        }
    });
    std::vector<uint8_t> out(64);
    std::vector<uint8_t> in;
    int answered = 0;
    for (uint32_t i = 0; i < 2000; ++i) {
        // PostSend takes over the buffer, so its size must be set again before memcpy writes into
        // it.
        out.resize(64);
        std::memcpy(out.data(), &i, 4);
        mailbox.PostSend(14, out, 64);
        // Hits 21 of the 2000 rounds (0, 97, up to 1940). Their send or reply is dropped, which
        // leaves 1979 answers to expect.
        if (i % 97 == 0)
            mailbox.RequestFlush();
        // Waits at least 100 ms for an answer (2000 times 50 microseconds), then gives the message
        // up as lost.
        for (int wait = 0; wait < 2000; ++wait) {
            uint8_t type = 0;
            const int64_t length = mailbox.TakeReply(in, type);
            if (length == 64) {
                uint32_t echoed = 0;
                std::memcpy(&echoed, in.data(), 4);
                // Keep this an EXPECT: an ASSERT would return with the worker still joinable, and
                // destroying such a thread ends the program.
                EXPECT_EQ(echoed, i);
                ++answered;
                break;
            }
            if (i % 97 == 0)
                break; // flushed: no answer to wait for
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    // Has to precede the join, as the worker's loop ends only on this request.
    mailbox.Quit();
    worker.join();
    // Leaves room for 79 answers that come too late on a slow machine.
    EXPECT_GE(answered, 1900);
}

} // namespace
