// The SMS command language: every keyword, tag reads and writes of each type at the buffer
// edges, tag names, the help texts, bad commands and out-of-range values, each with the reply
// the language gives; then who may send commands at all.
#include "FakeReadings.h"
#include "app/devices/sms/logic/SmsCommandLanguage.h"

#include <cfloat>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kPassCode = "4711";
constexpr const char* kNumber = "+15550004567";

SMS_SETTINGS TestSettings()
{
    SMS_SETTINGS settings;
    settings.passCode = kPassCode;
    settings.inputTags
        = QStringList { "i-0#speed", "r-4#position", "b-8#gear", "i-12#sp", "", "", "", "" };
    settings.outputTags = QStringList { "r-0#force", "s-4#torque", "", "", "", "", "", "" };
    return settings;
}

// The model's input buffer of the tests: an int32, a float, two bytes, an int16 and an int32.
std::vector<unsigned char> InputBuffer()
{
    std::vector<unsigned char> in(16, 0);
    const int32_t first = -123456;
    const float second = 2.6f;
    const int16_t fifth = -300;
    const int32_t last = 7;
    std::memcpy(&in[0], &first, 4);
    std::memcpy(&in[4], &second, 4);
    in[8] = 200;
    in[9] = 0xB5; // bits 7..0: 1011 0101
    std::memcpy(&in[10], &fifth, 2);
    std::memcpy(&in[12], &last, 4);
    return in;
}

struct Messages
{
    std::vector<std::pair<int, QString>> list;
    SmsCommandLanguage::Report Sink()
    {
        return [this](int level, const QString& text) { list.emplace_back(level, text); };
    }
};

// A language over exactly sized buffers (so a sanitizer sees any step past them).
class Language
{
public:
    explicit Language(const SMS_SETTINGS& settings = TestSettings(), int outLength = 16)
        : m_language(settings, &m_readings, m_messages.Sink())
        , m_in(InputBuffer())
        , m_out(size_t(outLength), 0)
    {
    }

    QString Send(const QString& text, const QString& number = kNumber, int64_t nowMs = 0)
    {
        return m_language.ProcessRecvdMsg(text, { 0, 1, number }, nowMs, m_in.data(),
            int(m_in.size()), m_out.data(), int(m_out.size()));
    }

    std::vector<unsigned char>& In() { return m_in; }
    std::vector<unsigned char>& Out() { return m_out; }
    Messages& Log() { return m_messages; }
    SmsCommandLanguage& Object() { return m_language; }

private:
    FakeReadings m_readings;
    Messages m_messages;
    SmsCommandLanguage m_language;
    std::vector<unsigned char> m_in;
    std::vector<unsigned char> m_out;
};

struct ReplyCase
{
    const char* name;
    const char* message;
    const char* reply;
};

void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.message;
}

class Replies : public testing::TestWithParam<ReplyCase>
{
};

TEST_P(Replies, messageGetsExactlyItsReply)
{
    Language language;
    EXPECT_EQ(language.Send(GetParam().message).toStdString(), GetParam().reply);
    // Reading leaves the output buffer alone.
    EXPECT_EQ(language.Out(), std::vector<unsigned char>(16, 0));
}

INSTANTIATE_TEST_SUITE_P(Keywords, Replies,
    testing::Values(ReplyCase { "help", "4711,help", "help=tags,itags,otags,ftags" },
        ReplyCase { "tags", "4711,tags", "tags=gps,gpsurl,acc,gyro,mag,light,temp,ip4,ip6" },
        ReplyCase { "itags", "4711,itags", "itags=i-0#speed,r-4#position,b-8#gear,i-12#sp" },
        ReplyCase { "otags", "4711,otags", "otags=r-0#force,s-4#torque" },
        ReplyCase { "ftags_keepsItsLastCharacter", "4711,ftags",
            "ftags = [i/r/s/b/0..7]-[start_index]=[val]" },
        ReplyCase { "gps_inThousandths", "4711,gps", "gps=12500.00000,45250.00000,100000.00000" },
        ReplyCase { "gpsurl_inDegrees", "4711,gpsurl",
            "gpsurl=https://www.google.com/maps/search/?api=1&query=12.50000,45.25000" },
        ReplyCase { "acc", "4711,acc", "acc=0.500,-1.250,9.810" },
        ReplyCase { "gyro", "4711,gyro", "gyro=0.001,0.002,-0.003" },
        ReplyCase { "mag", "4711,mag", "mag=271.5" },
        ReplyCase { "light", "4711,light", "light=350.0" },
        ReplyCase { "temp", "4711,temp", "temp=21.8" },
        ReplyCase { "ip4", "4711,ip4", "ip4=127.0.0.1,192.0.2.5" },
        ReplyCase { "ip6", "4711,ip6", "ip6=::1" },
        ReplyCase { "severalInItemOrder", "4711, acc ,mag,,light",
            "acc=0.500,-1.250,9.810,mag=271.5,light=350.0" },
        ReplyCase { "capitals_areNoKeyword", "4711,GPS", "" },
        ReplyCase { "unknownWord", "4711,hello", "" }),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Reads, Replies,
    testing::Values(ReplyCase { "int32", "4711,i-0", "i=-123456" },
        ReplyCase { "float_oneDecimal", "4711,r-4", "r=2.6" },
        ReplyCase { "byte", "4711,b-8", "b=200" }, ReplyCase { "int16", "4711,s-10", "s=-300" },
        ReplyCase { "int32_atTheEnd", "4711,i-12", "i=7" },
        ReplyCase { "int32_threeBytesLeft", "4711,i-13", "i=" },
        ReplyCase { "int16_atTheEnd", "4711,s-14", "s=0" },
        ReplyCase { "int16_oneByteLeft", "4711,s-15", "s=" },
        ReplyCase { "byte_last", "4711,b-15", "b=0" },
        ReplyCase { "byte_pastTheEnd", "4711,b-16", "b=" },
        ReplyCase { "count_threeBytes", "4711,b-8-3", "b=200,181,212" },
        ReplyCase { "count_stopsAtTheEnd", "4711,i-8-3", "i=-19614264,7" },
        ReplyCase { "count_zero", "4711,b-0-0", "b=" },
        ReplyCase { "typeAsTyped", "4711, i -0", "i =-123456" },
        ReplyCase { "bits_allEight", "4711,0-9-8", "0=1,0,1,0,1,1,0,1" },
        ReplyCase { "bits_endAtBitSeven", "4711,3-9-6", "3=0,1,1,0,1" },
        ReplyCase { "bit_one", "4711,7-9", "7=1" },
        ReplyCase { "bit_pastTheEnd", "4711,0-16", "0=" },
        ReplyCase { "startFarPastTheEnd_in64Bits", "4711,i-2147483647", "i=" },
        ReplyCase { "readsAndKeywordsTogether", "4711,b-8,help,s-10",
            "b=200,help=tags,itags,otags,ftags,s=-300" }),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(TagNames, Replies,
    testing::Values(ReplyCase { "int32", "4711,speed", "i=-123456" },
        ReplyCase { "float", "4711,position", "r=2.6" }, ReplyCase { "byte", "4711,gear", "b=200" },
        ReplyCase { "trimmed", "4711,  gear ", "b=200" },
        ReplyCase { "shortName", "4711,sp", "i=7" },
        // A name replaces a whole item only: "specs" holds "sp" but is no tag.
        ReplyCase { "partOfAnItem_isNotReplaced", "4711,specs", "" },
        ReplyCase { "caseSensitive", "4711,Speed", "" },
        ReplyCase { "outputNameRead_readsTheInputBuffer", "4711,torque", "s=26214" }),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Ignored, Replies,
    testing::Values(ReplyCase { "unknownType", "4711,x-0", "" },
        ReplyCase { "noType", "4711,-0", "" }, ReplyCase { "bitEight", "4711,8-0", "" },
        ReplyCase { "emptyStart_isNoWholeNumber", "4711,i--1", "" },
        ReplyCase { "startNotANumber", "4711,b-x", "" },
        ReplyCase { "startTooLarge", "4711,b-99999999999", "" },
        ReplyCase { "startWithFraction", "4711,b-1.5", "" },
        ReplyCase { "countNotANumber", "4711,b-0-y", "" },
        ReplyCase { "countEmpty", "4711,b-0-", "" },
        ReplyCase { "ignoredItemsLeaveTheRest", "4711,b-x,b-8,q-1", "b=200" }),
    [](const auto& info) { return std::string(info.param.name); });

// Writes into an output buffer of eight bytes: the bytes written, and the message's reply.
struct WriteCase
{
    const char* name;
    const char* message;
    std::vector<unsigned char> out; // after the message, from all zeros
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.message;
}

class Writes : public testing::TestWithParam<WriteCase>
{
};

std::vector<unsigned char> Int32At(int offset, int32_t value)
{
    std::vector<unsigned char> out(8, 0);
    std::memcpy(&out[size_t(offset)], &value, 4);
    return out;
}

std::vector<unsigned char> Int16At(int offset, int16_t value)
{
    std::vector<unsigned char> out(8, 0);
    std::memcpy(&out[size_t(offset)], &value, 2);
    return out;
}

std::vector<unsigned char> FloatAt(int offset, float value)
{
    std::vector<unsigned char> out(8, 0);
    std::memcpy(&out[size_t(offset)], &value, 4);
    return out;
}

std::vector<unsigned char> Bytes(std::initializer_list<std::pair<int, unsigned char>> set)
{
    std::vector<unsigned char> out(8, 0);
    for (const auto& [at, value] : set)
        out[size_t(at)] = value;
    return out;
}

TEST_P(Writes, writeStoresItsValueAndAddsNoReply)
{
    Language language(TestSettings(), 8);
    EXPECT_EQ(language.Send(GetParam().message), QString());
    EXPECT_EQ(language.Out(), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Types, Writes,
    testing::Values(WriteCase { "byte_storesTheCharacterCode", "4711,b-0=A", Bytes({ { 0, 65 } }) },
        WriteCase { "byte_digitIsACharacterToo", "4711,b-1=7", Bytes({ { 1, 55 } }) },
        WriteCase { "byte_emptyStoresZero", "4711,b-0=1,b-0=", Bytes({}) },
        WriteCase { "int32", "4711,i-0=-5", Int32At(0, -5) },
        WriteCase { "int32_leadingDigits", "4711,i-1= 12abc", Int32At(1, 12) },
        WriteCase { "int32_noDigits", "4711,i-0=abc", Int32At(0, 0) },
        WriteCase { "int32_heldAtItsLargest", "4711,i-0=99999999999", Int32At(0, INT32_MAX) },
        WriteCase { "int32_heldAtItsSmallest", "4711,i-0=-99999999999", Int32At(0, INT32_MIN) },
        WriteCase { "int16_cutTo16Bits", "4711,s-0=70000", Int16At(0, 4464) },
        WriteCase { "int16_negative", "4711,s-2=-2", Int16At(2, -2) },
        WriteCase { "float", "4711,r-0=2.5", FloatAt(0, 2.5f) },
        WriteCase { "float_exponent", "4711,r-0=-1.5e2x", FloatAt(0, -150.0f) },
        WriteCase { "float_heldAtItsLargest", "4711,r-0=1e39", FloatAt(0, FLT_MAX) },
        WriteCase { "float_hugeExponent", "4711,r-0=-1e999999999", FloatAt(0, -FLT_MAX) },
        WriteCase { "float_tinyBecomesZero", "4711,r-0=1e-999", FloatAt(0, 0.0f) },
        WriteCase { "float_noDigits", "4711,r-0=.e5", FloatAt(0, 0.0f) },
        WriteCase { "bit_setByOne", "4711,3-0=1", Bytes({ { 0, 0x08 } }) },
        WriteCase { "bit_setByZeroToo", "4711,3-0=0", Bytes({ { 0, 0x08 } }) },
        WriteCase { "bit_clearedByEmpty", "4711,0-0=1,1-0=1,0-0=", Bytes({ { 0, 0x02 } }) },
        WriteCase { "outputTagNameNearTheEnd_isRefused", "4711,torque=-2", Bytes({}) },
        WriteCase { "outputTagName_spaces", "4711, force = 2.5 ", FloatAt(0, 2.5f) },
        WriteCase { "inputTagNameWritesTheOutputBuffer", "4711,speed=12", Int32At(0, 12) },
        WriteCase { "countIgnored", "4711,b-2-x=9", Bytes({ { 2, 57 } }) }),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Edges, Writes,
    testing::Values(WriteCase { "lastStartWithFiveBytes", "4711,b-3=9", Bytes({ { 3, 57 } }) },
        // Five bytes from the start whatever the type; a refused write ends the message.
        WriteCase { "fourBytesLeft_endsTheMessage", "4711,b-4=9,b-0=1", Bytes({}) },
        WriteCase { "earlierWritesStay", "4711,b-0=1,i-7=1,b-1=1", Bytes({ { 0, 49 } }) },
        WriteCase { "largestStart_endsTheMessage", "4711,b-2147483647=1,b-0=1", Bytes({}) },
        // A start that is no whole number refuses that write only, never lands at 0.
        WriteCase { "startNotANumber_refusedOnly", "4711,b-x=1,b-1=2", Bytes({ { 1, 50 } }) },
        WriteCase { "startTooLarge_refusedOnly", "4711,i-99999999999=5", Bytes({}) },
        WriteCase { "startEmpty_refusedOnly", "4711,i-=5", Bytes({}) },
        WriteCase { "startWithPlus", "4711,b-+2=1", Bytes({ { 2, 49 } }) }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmsCommandLanguage, writeAfterAReadStillWrites_andReadsGoOnAfterwards)
{
    Language language(TestSettings(), 8);
    EXPECT_EQ(language.Send("4711,gear,force=1.5,sp"), "b=200,i=7");
    EXPECT_EQ(language.Out(), FloatAt(0, 1.5f));
}

TEST(SmsCommandLanguage, outputBuffersOfFourBytesOrLessTakeNoWrite)
{
    for (int length : { 0, 1, 4, 5 }) {
        Language language(TestSettings(), length);
        EXPECT_EQ(
            language.Send("4711,b-0=1,help"), length == 5 ? "help=tags,itags,otags,ftags" : "")
            << length;
        if (length == 5)
            EXPECT_EQ(language.Out()[0], 49);
    }
}

TEST(SmsCommandLanguage, nullBuffersGiveNoReply)
{
    FakeReadings readings;
    SmsCommandLanguage language(TestSettings(), &readings, nullptr);
    unsigned char buffer[8] = {};
    EXPECT_EQ(language.ProcessRecvdMsg("4711,help", {}, 0, nullptr, 8, buffer, 8), QString());
    EXPECT_EQ(language.ProcessRecvdMsg("4711,help", {}, 0, buffer, 8, nullptr, 8), QString());
}

TEST(SmsCommandLanguage, withoutReadingsEveryReadingIsZero)
{
    SmsCommandLanguage language(TestSettings(), nullptr, nullptr);
    unsigned char buffer[8] = {};
    EXPECT_EQ(language.ProcessRecvdMsg("4711,gps,acc,temp,ip4", {}, 0, buffer, 8, buffer, 8),
        "gps=0.00000,0.00000,0.00000,acc=0.000,0.000,0.000,temp=0.0,ip4=");
}

TEST(SmsCommandLanguage, emptyTagListsAnswerNone)
{
    SMS_SETTINGS settings = TestSettings();
    settings.inputTags = QStringList { "", "", "", "", "", "", "", "" };
    settings.outputTags = QStringList { " ", "", "", "", "", "", "", "" };
    Language language(settings);
    EXPECT_EQ(language.Send("4711,itags,otags"), "itags=noneotags=none");
}

// The reply is what can be sent: a long read stops growing there, and the text that leaves (its
// first kMaxReply characters) is the same as that of the reply built in full.
TEST(SmsCommandLanguage, longReplyStopsAtWhatCanBeSent)
{
    Language language;
    language.In().assign(4096, 7);
    const QString reply = language.Send("4711,b-0-4096");
    EXPECT_LE(reply.size(), SmsCommandLanguage::kMaxReply + 1);
    QString full = "b=";
    for (int i = 0; i < 4096; ++i)
        full += "7,";
    full.chop(1);
    EXPECT_EQ(reply.left(SmsCommandLanguage::kMaxReply), full.left(SmsCommandLanguage::kMaxReply));
}

TEST(SmsCommandLanguage, tagHelpers)
{
    EXPECT_EQ(SmsCommandLanguage::GetInputHumanTag("i-8#speed"), "speed");
    EXPECT_EQ(SmsCommandLanguage::GetInputHumanTag("i-8#speed#x"), "speed#x");
    EXPECT_EQ(SmsCommandLanguage::GetInputHumanTag("#speed"), "");
    EXPECT_EQ(SmsCommandLanguage::GetInputHumanTag("speed"), "");
    const QString tags[8] = { "i-0#speed", "b-1#gear#x", "r-2#", "s-3#gear", "", "", "", "" };
    EXPECT_EQ(SmsCommandLanguage::GetMatchingCodeFromTags(" gear ", tags), "s-3");
    EXPECT_EQ(SmsCommandLanguage::GetMatchingCodeFromTags("speed", tags), "i-0");
    EXPECT_EQ(SmsCommandLanguage::GetMatchingCodeFromTags("", tags), "r-2");
    EXPECT_EQ(SmsCommandLanguage::GetMatchingCodeFromTags("none", tags), "");
    EXPECT_EQ(SmsCommandLanguage::GetMatchingCodeFromTags("speed", nullptr), "");
}

// Who may send commands.

TEST(SmsSenders, passCodeMustMatchExactly_andIsNeverShown)
{
    Language language;
    EXPECT_EQ(language.Send("4712,help", "a"), "");
    EXPECT_EQ(language.Send(" 4711,help", "b"), ""); // the pass-code item is not trimmed
    EXPECT_EQ(language.Send("47110,help", "c"), "");
    EXPECT_EQ(language.Send("471,help", "d"), "");
    EXPECT_TRUE(language.Log().list.empty()); // wrong codes go unanswered and unreported
    EXPECT_EQ(language.Send("4711,help"), "help=tags,itags,otags,ftags");
    ASSERT_EQ(language.Log().list.size(), 1u);
    EXPECT_EQ(language.Log().list[0].first, 1);
    EXPECT_EQ(language.Log().list[0].second,
        "Valid SMS received. SIM:0, SubID:1, RemoteNumber:*********567, Message:help.");
}

TEST(SmsSenders, shortMessagesGoUnanswered)
{
    Language language;
    EXPECT_EQ(language.Send("4711"), "");
    EXPECT_EQ(language.Send("4711,,"), "");
    EXPECT_TRUE(language.Log().list.empty());
    // Only the pass code and a blank item: received, nothing to answer.
    EXPECT_EQ(language.Send("4711, "), "");
    EXPECT_EQ(language.Log().list.size(), 1u);
}

TEST(SmsSenders, messageTextKeepsItsPercentSigns)
{
    Language language;
    language.Send("4711,%1,%2");
    ASSERT_EQ(language.Log().list.size(), 1u);
    EXPECT_TRUE(language.Log().list[0].second.endsWith("Message:%1,%2."));
}

TEST(SmsSenders, unknownNumberIsRejectedAtLevelThree)
{
    SMS_SETTINGS settings = TestSettings();
    settings.numbers[2] = "+15550001111";
    Language language(settings);
    EXPECT_EQ(language.Send("4711,help", "+15550002222"), "");
    ASSERT_EQ(language.Log().list.size(), 1u);
    EXPECT_EQ(language.Log().list[0].first, 3);
    EXPECT_EQ(language.Log().list[0].second,
        "Valid SMS received from unknown remote/client number. SIM:0, SubID:1, "
        "RemoteNumber:*********222, Message:help. Message rejected.");
    EXPECT_EQ(language.Send("4711,help", "+15550001111"), "help=tags,itags,otags,ftags");
    EXPECT_EQ(language.Send("4711,help", "+1555000111"), ""); // exactly equal only
}

TEST(SmsSenders, withoutPassCodeTheFirstItemIsDroppedAll_theSame)
{
    SMS_SETTINGS settings = TestSettings();
    settings.passCode.clear();
    settings.numbers[0] = kNumber;
    Language language(settings);
    EXPECT_EQ(language.Send("gps,acc"), "acc=0.500,-1.250,9.810");
}

TEST(SmsSenders, neitherPassCodeNorNumbers_refusesEveryCommandAndSaysSoOnce)
{
    SMS_SETTINGS settings = TestSettings();
    settings.passCode.clear();
    Language language(settings);
    EXPECT_EQ(language.Send("x,gps,force=3"), "");
    EXPECT_EQ(language.Send("x,gps"), "");
    EXPECT_EQ(language.Out(), std::vector<unsigned char>(16, 0));
    ASSERT_EQ(language.Log().list.size(), 1u);
    EXPECT_EQ(language.Log().list[0].first, 2);
    EXPECT_EQ(language.Log().list[0].second,
        "SMS commands refused: the SMS block sets neither a pass code nor an allowed sender "
        "number.");
}

TEST(SmsSenders, repeatedWrongPassCodesRefuseTheNumberForAWhile)
{
    Language language;
    const QString other = "+15550009999";
    for (int i = 0; i < SmsPassCodeGuard::kMaxFailures; ++i)
        EXPECT_EQ(language.Send("0000,help", kNumber, 1000 + i), "");
    ASSERT_EQ(language.Log().list.size(), 1u);
    EXPECT_EQ(language.Log().list[0].first, 2);
    EXPECT_EQ(language.Log().list[0].second,
        "SMS pass code wrong 3 times from *********567: its messages are refused for 10 minutes.");
    // The right code from that number is refused too; other numbers are not held back.
    EXPECT_EQ(language.Send("4711,help", kNumber, 5000), "");
    EXPECT_EQ(language.Send("4711,help", other, 5000), "help=tags,itags,otags,ftags");
    const int64_t over = 1002 + SmsPassCodeGuard::kRefusalMs;
    EXPECT_EQ(language.Send("4711,help", kNumber, over - 1), "");
    EXPECT_EQ(language.Send("4711,help", kNumber, over), "help=tags,itags,otags,ftags");
}

TEST(SmsSenders, rightPassCodeClearsTheCount)
{
    Language language;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < SmsPassCodeGuard::kMaxFailures - 1; ++i)
            language.Send("0000,help", kNumber, round * 10 + i);
        EXPECT_EQ(
            language.Send("4711,help", kNumber, round * 10 + 5), "help=tags,itags,otags,ftags");
    }
}

TEST(SmsPassCodeGuard, remembersTheNewestNumbers)
{
    SmsPassCodeGuard guard;
    for (int i = 0; i < SmsPassCodeGuard::kMaxFailures; ++i)
        guard.RecordFailure("first", i);
    EXPECT_TRUE(guard.IsRefused("first", 10));
    // As many other numbers as are tracked push the oldest out.
    for (int n = 0; n < SmsPassCodeGuard::kTracked; ++n)
        guard.RecordFailure(QString::number(n), 100 + n);
    EXPECT_FALSE(guard.IsRefused("first", 200));
}

} // namespace
