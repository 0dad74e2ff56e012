#include "media/OlmoMessages.h"

#include <gtest/gtest.h>
#include <string>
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

} // namespace
