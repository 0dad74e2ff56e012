// The SMS service's reading of numbers (tag-expression values and indexes, raw-record fields),
// its masked numbers and its pass-code comparison.
#include "app/devices/sms/logic/SmsNumberText.h"
#include "app/devices/sms/logic/SmsRawRecord.h"

#include <cfloat>
#include <clocale>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

namespace {

using namespace SmsNumberText;

struct FloatCase
{
    const char* name;
    const char* text;
    float value;
};

void PrintTo(const FloatCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class LeadingFloats : public testing::TestWithParam<FloatCase>
{
};

TEST_P(LeadingFloats, readAsAtofWouldWithoutLocaleAndHeldInRange)
{
    EXPECT_EQ(LeadingFloat(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, LeadingFloats,
    testing::Values(FloatCase { "plain", "2.5", 2.5f },
        FloatCase { "spacesAndSign", "  -0.75", -0.75f }, FloatCase { "plusSign", "+3", 3.0f },
        FloatCase { "pointFirst", ".5", 0.5f }, FloatCase { "pointLast", "5.", 5.0f },
        FloatCase { "exponent", "1.5E+2", 150.0f },
        FloatCase { "exponentWithoutDigits", "7e", 7.0f },
        FloatCase { "stopsAtTheFirstOtherCharacter", "4.25kg", 4.25f },
        FloatCase { "commaIsNoPoint", "4,25", 4.0f }, FloatCase { "empty", "", 0.0f },
        FloatCase { "letters", "abc", 0.0f }, FloatCase { "signOnly", "-", 0.0f },
        FloatCase { "wordsAreNoNumbers", "inf", 0.0f },
        FloatCase { "aboveFloat", "3.5e38", FLT_MAX },
        FloatCase { "aboveDouble", "-1e400", -FLT_MAX },
        FloatCase {
            "manyDigits", "123456789012345678901234567890123456789012345678901234567890", FLT_MAX },
        FloatCase { "belowDouble", "1e-400", 0.0f },
        FloatCase { "zeroWithHugeExponent", "0e99999999999999", 0.0f },
        FloatCase { "smallFractionWithLargeExponent", "0.0001e3", 0.1f }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmsNumberText, floatsIgnoreTheLocale)
{
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before ? before : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale on this machine";
    EXPECT_EQ(LeadingFloat("2.5"), 2.5f);
    EXPECT_EQ(LeadingFloat("2,5"), 2.0f);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(SmsNumberText, leadingIntsAsAtoiHeldInInt32)
{
    EXPECT_EQ(LeadingInt("42"), 42);
    EXPECT_EQ(LeadingInt(" \t-17x"), -17);
    EXPECT_EQ(LeadingInt("+8"), 8);
    EXPECT_EQ(LeadingInt("x8"), 0);
    EXPECT_EQ(LeadingInt(""), 0);
    EXPECT_EQ(LeadingInt("2147483647"), INT32_MAX);
    EXPECT_EQ(LeadingInt("2147483648"), INT32_MAX);
    EXPECT_EQ(LeadingInt("-2147483648"), INT32_MIN);
    EXPECT_EQ(LeadingInt("-99999999999999999999999"), INT32_MIN);
}

TEST(SmsNumberText, wholeNumbersAreDigitsInRangeOnly)
{
    EXPECT_EQ(WholeNumber("0"), 0);
    EXPECT_EQ(WholeNumber("007"), 7);
    EXPECT_EQ(WholeNumber("+12"), 12);
    EXPECT_EQ(WholeNumber("2147483647"), INT32_MAX);
    for (const char* refused :
        { "", "+", "-1", "2147483648", "99999999999", "1.0", "1e3", "x", "1 2", "٣" })
        EXPECT_FALSE(WholeNumber(QString::fromUtf8(refused))) << refused;
}

TEST(SmsNumberText, clampedIntegersOfWholeTexts)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(ClampedInteger(" 12 ", 0, 100), 12);
    EXPECT_EQ(ClampedInteger("-5", -10, 10), -5);
    EXPECT_EQ(ClampedInteger("500", 0, 100), 100);
    EXPECT_EQ(ClampedInteger("12x", 0, 100), 0);
    EXPECT_EQ(ClampedInteger("", 0, 100), 0);
    EXPECT_EQ(ClampedInteger("99999999999999999999", kMin, kMax), kMax);
    EXPECT_EQ(ClampedInteger("-9223372036854775808", kMin, kMax), kMin);
    EXPECT_EQ(ClampedInteger("-99999999999999999999", kMin, kMax), kMin);
}

TEST(SmsNumberText, numbersShowOnlyTheirLastDigits)
{
    EXPECT_EQ(MaskedNumber("+15550004567"), "*********567");
    EXPECT_EQ(MaskedNumber("1234"), "*234");
    EXPECT_EQ(MaskedNumber("123"), "***");
    EXPECT_EQ(MaskedNumber(""), "");
}

TEST(SmsNumberText, passCodeComparison)
{
    EXPECT_TRUE(ConstantTimeEquals("4711", "4711"));
    EXPECT_TRUE(ConstantTimeEquals("", ""));
    EXPECT_FALSE(ConstantTimeEquals("4712", "4711"));
    EXPECT_FALSE(ConstantTimeEquals("47114711", "4711")); // a repeat of the secret is no match
    EXPECT_FALSE(ConstantTimeEquals("471", "4711"));
    EXPECT_FALSE(ConstantTimeEquals("", "4711"));
    EXPECT_FALSE(ConstantTimeEquals("4711", ""));
}

struct RecordCase
{
    const char* name;
    const char* record;
    bool parsed;
    int32_t simSlot;
    int32_t subscriptionId;
    const char* number;
    int64_t ageMs;
    const char* text;
    bool young; // under a maximum age of 900 s
};

void PrintTo(const RecordCase& c, std::ostream* os)
{
    *os << '"' << c.record << '"';
}

class RawRecords : public testing::TestWithParam<RecordCase>
{
};

TEST_P(RawRecords, fieldsAndAge)
{
    const RecordCase& c = GetParam();
    const std::optional<SmsRawRecord> record = SmsRawRecord::Parse(c.record);
    ASSERT_EQ(record.has_value(), c.parsed);
    if (!record)
        return;
    EXPECT_EQ(record->simSlot, c.simSlot);
    EXPECT_EQ(record->subscriptionId, c.subscriptionId);
    EXPECT_EQ(record->number, c.number);
    EXPECT_EQ(record->ageMs, c.ageMs);
    EXPECT_EQ(record->text, c.text);
    EXPECT_EQ(record->IsYoungerThan(900), c.young);
}

INSTANTIATE_TEST_SUITE_P(Records, RawRecords,
    testing::Values(RecordCase { "plain", "1#7#+15550004567#1200#4711,gps", true, 1, 7,
                        "+15550004567", 1200, "4711,gps", true },
        RecordCase {
            "ageJustBelowTheMaximum", "0#0#n#899999#t", true, 0, 0, "n", 899999, "t", true },
        RecordCase { "ageAtTheMaximum", "0#0#n#900000#t", true, 0, 0, "n", 900000, "t", false },
        RecordCase { "negativeAge", "0#0#n#-5000#t", true, 0, 0, "n", -5000, "t", true },
        RecordCase { "ageTooLarge_isOld", "0#0#n#99999999999999999999#t", true, 0, 0, "n",
            std::numeric_limits<int64_t>::max(), "t", false },
        RecordCase { "ageNotANumber_isZero", "0#0#n#soon#t", true, 0, 0, "n", 0, "t", true },
        RecordCase { "slotsOutOfRange_areHeld", "99999999999#-99999999999#n#0#t", true, INT32_MAX,
            INT32_MIN, "n", 0, "t", true },
        RecordCase { "textStopsAtAFurtherHash", "0#0#n#0#a#b", true, 0, 0, "n", 0, "a", true },
        RecordCase { "emptyFields", "####", true, 0, 0, "", 0, "", true },
        RecordCase { "fourFields", "0#0#n#0", false, 0, 0, "", 0, "", false },
        RecordCase { "empty", "", false, 0, 0, "", 0, "", false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
