/*
 * Exercises MessageQueue from both ends: producers push, optionally dropping a repeat of the
 * remembered text, while a consumer takes the whole list with TakeAll and may return it through
 * GiveBack. SetDrained decides what happens while nobody takes: without it the queue keeps at most
 * kMaxKept messages, with it nothing is dropped. The last test runs producers and consumer at the
 * same time.
 */
#include "app/core/MessageQueue.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

LogMessage Message(const QString& text, int32_t level = 0)
{
    return { level, text, 0, 0 };
}

QStringList Texts(const QVector<LogMessage>& messages)
{
    QStringList texts;
    for (const LogMessage& message : messages)
        texts << message.text;
    return texts;
}

TEST(MessageQueue, repeatIsSuppressedOnlyWhenAskedAndOnlyAgainstTheLastText)
{
    MessageQueue queue;
    EXPECT_TRUE(queue.PushUnlessRepeat(Message("a"), true));
    EXPECT_FALSE(queue.PushUnlessRepeat(Message("a"), true));
    EXPECT_TRUE(queue.PushUnlessRepeat(Message("a"), false));
    EXPECT_TRUE(queue.PushUnlessRepeat(Message("b"), true));
    EXPECT_TRUE(queue.PushUnlessRepeat(Message("a"), true));
    // A plain push neither suppresses nor changes the remembered text.
    queue.Push(Message("c"));
    // "c" was queued last, yet "a" is still the remembered text, so this repeat is dropped. Five
    // of the seven pushes were accepted.
    EXPECT_FALSE(queue.PushUnlessRepeat(Message("a"), true));
    EXPECT_EQ(Texts(queue.TakeAll()), QStringList({ "a", "a", "b", "a", "c" }));
    EXPECT_EQ(queue.Count(), 0);
}

TEST(MessageQueue, listsGivenBackAreEmptiedAndNeverBringOldMessagesBack)
{
    MessageQueue queue;
    queue.SetDrained(true);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 300; ++i) // more than the reserved room, so lists grow
            queue.PushUnlessRepeat(Message(QString("%1/%2").arg(round).arg(i)), true);
        QVector<LogMessage> batch = queue.TakeAll();
        ASSERT_EQ(batch.size(), 300);
        EXPECT_EQ(batch.first().text, QString("%1/0").arg(round));
        EXPECT_EQ(batch.last().text, QString("%1/299").arg(round));
        // The batch goes back with its 300 messages still in it, so a count of 0 shows that
        // returned messages do not become queued ones again.
        queue.GiveBack(std::move(batch));
        EXPECT_EQ(queue.Count(), 0);
    }
    // The remembered text survives the drains: the repeat is still dropped.
    EXPECT_FALSE(queue.PushUnlessRepeat(Message("2/299"), true));
    EXPECT_EQ(queue.Count(), 0);
}

TEST(MessageQueue, undrainedQueueKeepsOnlyTheNewestMessages)
{
    MessageQueue queue;
    // The texts run from 0 to kMaxKept + 4. The five oldest, 0 to 4, are pushed out, which leaves
    // "5" in front.
    for (int i = 0; i < MessageQueue::kMaxKept + 5; ++i)
        queue.Push(Message(QString::number(i)));
    const QVector<LogMessage> kept = queue.TakeAll();
    ASSERT_EQ(kept.size(), MessageQueue::kMaxKept);
    EXPECT_EQ(kept.first().text, "5");
    EXPECT_EQ(kept.last().text, QString::number(MessageQueue::kMaxKept + 4));
}

TEST(MessageQueue, drainedQueueKeepsEveryMessageUntilTaken)
{
    MessageQueue queue;
    queue.SetDrained(true);
    for (int i = 0; i < MessageQueue::kMaxKept * 2; ++i)
        queue.Push(Message(QString::number(i)));
    EXPECT_EQ(queue.Count(), MessageQueue::kMaxKept * 2);
}

TEST(MessageQueue, producersOnSeveralThreads_loseNothingWhileTheConsumerDrains)
{
    MessageQueue queue;
    queue.SetDrained(true);
    constexpr int kThreads = 4;
    constexpr int kEach = 2000;
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&queue, t] {
            for (int i = 0; i < kEach; ++i)
                queue.PushUnlessRepeat(Message(QString("%1/%2").arg(t).arg(i)), false);
        });
    int taken = 0;
    // The loop ends only after 4 * 2000 = 8000 messages are counted, so a lost message shows up as
    // a test that hangs here, not as a failed check below.
    while (taken < kThreads * kEach) {
        QVector<LogMessage> batch = queue.TakeAll();
        taken += batch.size();
        queue.GiveBack(std::move(batch)); // the drained list comes back as the next spare
    }
    for (std::thread& producer : producers)
        producer.join();
    EXPECT_EQ(taken, kThreads * kEach);
    EXPECT_EQ(queue.Count(), 0);
}

} // namespace
