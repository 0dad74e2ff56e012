// Metadata texts from a media file reach the message window as one printable line each, cut to
// their bounds.
#include "app/devices/mediafile/logic/MediaMetaDataText.h"

#include <QDateTime>
#include <QSize>
#include <QStringList>
#include <gtest/gtest.h>

using namespace MediaMetaDataText;

namespace {

struct CleanCase
{
    const char* name;
    QString text;
    int maxLength;
    QString expected;
};

class CleanText : public testing::TestWithParam<CleanCase>
{
};

TEST_P(CleanText, givesOnePrintableLine)
{
    EXPECT_EQ(Clean(GetParam().text, GetParam().maxLength), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CleanText,
    testing::Values(CleanCase { "plainTextStaysAsItIs", "On2 VP8", 200, "On2 VP8" },
        CleanCase {
            "lineBreaksAndTabsBecomeOneSpace", "line one\r\n\tline two", 200, "line one line two" },
        CleanCase { "escapeSequencesLoseTheirControlCharacter", "red\x1b[31mtext\x07", 200,
            "red [31mtext" },
        CleanCase { "bidirectionalOverridesAreDropped",
            QString("abc") + QChar(0x202e) + "def" + QChar(0x2066), 200, "abc def" },
        CleanCase { "lineAndParagraphSeparatorsBreakNothing",
            QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c", 200, "a b c" },
        CleanCase { "ends are trimmed", "  \n padded \t ", 200, "padded" },
        CleanCase { "longTextIsCutWithAnEllipsis", QString(300, 'x'), 10, "xxxxxxx..." },
        CleanCase { "textOfTheBoundStaysWhole", QString(10, 'y'), 10, QString(10, 'y') },
        CleanCase { "aLoneSurrogateIsDropped", QString("a") + QChar(0xd800) + "b", 200, "a b" },
        CleanCase { "aCutNeverSplitsAPair",
            QString(6, 'z') + QString::fromUcs4(U"\U0001F600") + "tail", 9, "zzzzzz..." }),
    [](const testing::TestParamInfo<CleanCase>& info) {
        std::string name = info.param.name;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

TEST(MetaDataValues, readAsText)
{
    EXPECT_EQ(ValueText(QSize(320, 240)), "320 x 240");
    EXPECT_EQ(ValueText(QStringList { "Alice", "Bob" }), "Alice, Bob");
    EXPECT_EQ(ValueText(QVariantList { 1, "two" }), "1, two");
    EXPECT_EQ(ValueText(QVariant(25)), "25");
    EXPECT_EQ(
        ValueText(QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC)), "2024-03-01T12:00:00Z");
    EXPECT_EQ(ValueText(QVariant::fromValue(QSizeF(1, 2))), "[QSizeF]");
}

TEST(MetaDataReport, staysWithinItsBound)
{
    QString report = "BlockID: 7:";
    EXPECT_TRUE(AppendEntry(report, "Title\n", "A \x1b title"));
    EXPECT_EQ(report, "BlockID: 7:  Title: A title");
    int appended = 0;
    while (AppendEntry(report, "Comment", QString(500, 'c')))
        ++appended;
    EXPECT_GT(appended, 0);
    EXPECT_LE(report.size(), kMaxReportLength);
    EXPECT_TRUE(report.endsWith(" ..."));
    EXPECT_FALSE(AppendEntry(report, "More", "x"));
    EXPECT_LE(report.size(), kMaxReportLength);
}

} // namespace
