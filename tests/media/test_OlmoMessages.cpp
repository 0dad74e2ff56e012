/*
 * Checks the text and arguments that SimOLMO_DisplayData hands to the installed callback, and that
 * the callback can be swapped while threads report. The fixture installs Collect, which stores
 * reports in a global vector, and removes it after each test. The threaded test manages the hook
 * itself and counts calls atomically.
 */
#include "media/OlmoMessages.h"

#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Report
{
    std::string text;
    int level;
    unsigned long time;
    unsigned char suppressRepeat;
};

std::vector<Report> g_reports;

void Collect(const char* text, int level, unsigned long time, unsigned char suppressRepeat)
{
    // Report holds a std::string, so the text is copied and stays readable after the callback
    // returns.
    g_reports.push_back({ text, level, time, suppressRepeat });
}

class OlmoMessages : public testing::Test
{
protected:
    void SetUp() override
    {
        g_reports.clear();
        SimOLMO_SetSimDisplayMsgCallBack(&Collect);
    }
    void TearDown() override { SimOLMO_SetSimDisplayMsgCallBack(nullptr); }
};

TEST_F(OlmoMessages, hexDump_isReportedOnceAsWarningWithTimeZero)
{
    const unsigned char bytes[] = { 10, 255 };
    SimOLMO_DisplayData(bytes, 2, QString(), 1);
    ASSERT_EQ(g_reports.size(), 1u);
    // Each byte becomes two lower-case hex digits: 10 gives 0a and 255 gives ff.
    EXPECT_EQ(g_reports[0].text, "Size: 2 :0aff");
    EXPECT_EQ(g_reports[0].level, 2);
    EXPECT_EQ(g_reports[0].time, 0u);
    EXPECT_EQ(g_reports[0].suppressRepeat, 1);
}

TEST_F(OlmoMessages, prefixLeadsAndEmptyDumpEndsInColon)
{
    SimOLMO_DisplayData(nullptr, 0, QStringLiteral("cam: "), 0);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].text, "cam: Size: 0 :");
    EXPECT_EQ(g_reports[0].suppressRepeat, 0);
}

TEST_F(OlmoMessages, negativeCount_dumpsNoBytes)
{
    const unsigned char bytes[] = { 1 };
    SimOLMO_DisplayData(bytes, -5, QString(), 0);
    ASSERT_EQ(g_reports.size(), 1u);
    // The count is printed as passed, though no byte is read for it.
    EXPECT_EQ(g_reports[0].text, "Size: -5 :");
}

TEST_F(OlmoMessages, hookWord_holdsTheHandlerAndNullSwitchesReportingOff)
{
    EXPECT_EQ(SimOLMO_DisplayMsg.load(), &Collect);
    SimOLMO_SetSimDisplayMsgCallBack(nullptr);
    EXPECT_EQ(SimOLMO_DisplayMsg.load(), nullptr);
    const unsigned char bytes[] = { 1 };
    SimOLMO_DisplayData(bytes, 1, QString(), 0);
    EXPECT_TRUE(g_reports.empty());
}

// Several threads may call Count at once, so it needs an atomic; Collect's vector has no lock and
// would not do here.
std::atomic<int> g_counted { 0 };

void Count(const char*, int, unsigned long, unsigned char)
{
    g_counted.fetch_add(1, std::memory_order_relaxed);
}

TEST(OlmoMessagesThreads, handlerSetWhileOtherThreadsReport_isSeenWithoutTearing)
{
    SimOLMO_SetSimDisplayMsgCallBack(nullptr);
    g_counted = 0;
    std::atomic<bool> go { false };
    std::vector<std::thread> reporters;
    for (int t = 0; t < 4; ++t) {
        reporters.emplace_back([&] {
            const unsigned char byte = 7;
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < 2000; ++i)
                SimOLMO_DisplayData(&byte, 1, QString(), 0);
        });
    }
    go = true;
    // Installed after the threads are released, so early reports may find no handler. The total
    // can therefore be anything from 0 to 4 * 2000 = 8000, hence the upper bound only.
    SimOLMO_SetSimDisplayMsgCallBack(&Count);
    for (std::thread& thread : reporters)
        thread.join();
    // After the joins nothing else reports, so one more call must raise the count by exactly 1.
    const int counted = g_counted.load();
    EXPECT_LE(counted, 4 * 2000);
    const unsigned char byte = 7;
    SimOLMO_DisplayData(&byte, 1, QString(), 0);
    EXPECT_EQ(g_counted.load(), counted + 1);
    // No fixture clears the hook for this test, so it must do so itself.
    SimOLMO_SetSimDisplayMsgCallBack(nullptr);
}

} // namespace
