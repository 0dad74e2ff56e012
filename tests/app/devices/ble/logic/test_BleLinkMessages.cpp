// The texts the BLE client gives its helper and the helper's texts it shows.
#include "app/devices/ble/logic/BleLinkMessages.h"

#include <gtest/gtest.h>
#include <vector>

using namespace BleLinkMessages;

namespace {

TEST(BleHelperArguments, carryModeTransportAddressPortAndCipherButNoKey)
{
    // The first flag picks "#window" or "#console", the second "tcp" or "udp".
    EXPECT_EQ(
        HelperArguments(false, true, "127.0.0.1", 52100, 2), "#console;tcp;127.0.0.1;52100;2");
    EXPECT_EQ(HelperArguments(true, false, "::1", 7, 0), "#window;udp;::1;7;0");
}

TEST(BleConfigurationText, joinsTheNumbersAndBothLists)
{
    const int numbers[7] = { 3, 5000, 2000, 1, -4, 6, 16 };
    // An empty entry keeps its place between the '$' signs, so later entries do not move up.
    EXPECT_EQ(
        ConfigurationText(numbers, { "a", "", "c" }, { "x" }), "3;5000;2000;1;-4;6;16;a$$c;x");
    // Empty lists still leave their separators, so the text has nine fields in every case.
    EXPECT_EQ(ConfigurationText(numbers, {}, {}), "3;5000;2000;1;-4;6;16;;");
}

TEST(BleReplies, giveTheNextState)
{
    // Replies 0, 2 and 200 stand for the types without a state of their own; they lead to state 1.
    const std::vector<std::pair<int, int>> table
        = { { 1, 5 }, { 3, 3 }, { 4, 2 }, { 13, 5 }, { 14, 4 }, { 0, 1 }, { 2, 1 }, { 200, 1 } };
    for (const auto& [type, state] : table)
        EXPECT_EQ(NextState(uint8_t(type)), state) << "reply " << type;
}

TEST(BleDataReply, fitsOnlyTheSumOfBothLengths)
{
    EXPECT_TRUE(DataReplyFits(10, 4, 6));
    EXPECT_FALSE(DataReplyFits(10, 4, 4));
    // The sum -4 + 4 equals the reply's 0 bytes, so it is the negative length that is refused.
    EXPECT_FALSE(DataReplyFits(0, -4, 4));
    // Summed in 64 bits: two large lengths do not wrap into a small one.
    EXPECT_FALSE(DataReplyFits(int64_t(INT32_MAX) * 2 - (int64_t(1) << 32), INT32_MAX, INT32_MAX));
    // The true sum is 4294967294. In 32 bits it would wrap to -2, the length refused just above.
    EXPECT_TRUE(DataReplyFits(int64_t(INT32_MAX) * 2, INT32_MAX, INT32_MAX));
}

// The bytes of a literal, its NULs included, without the terminating one.
template <size_t N> QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, int(N - 1));
}

// Returns the texts passed to the callback, while count receives the number found in the payload,
// which can be larger.
std::vector<std::pair<int, QString>> Texts(const QByteArray& payload, int* count = nullptr)
{
    std::vector<std::pair<int, QString>> texts;
    const int n = ForEachHelperText(reinterpret_cast<const uint8_t*>(payload.constData()),
        payload.size(), [&](const HelperText& text) { texts.emplace_back(text.level, text.text); });
    if (count)
        *count = n;
    return texts;
}

TEST(BleHelperTexts, areReportedAtTheirLevelAndBytesAfterTheLastNulAreIgnored)
{
    // The literal is split after each NUL because "\0" takes following octal digits into its
    // escape: "\01two" would hold one byte of value 1 instead of a NUL and a '1'.
    const QByteArray payload = Bytes("3Link lost\0"
                                     "0\0"
                                     "1two\0"
                                     "tail");
    const auto texts = Texts(payload);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], std::make_pair(3, QString("Link lost")));
    EXPECT_EQ(texts[1], std::make_pair(0, QString()));
    EXPECT_EQ(texts[2], std::make_pair(1, QString("two")));
    // A lone NUL is a text without even a level digit; it reads as level 0 and empty.
    EXPECT_EQ(Texts(QByteArray("\0", 1)).at(0), std::make_pair(0, QString()));
}

TEST(BleHelperTexts, areBoundedInLevelLengthAndNumber)
{
    // Split after \x01 because a hex escape goes on over hex digits, and 'c' is one. Level 9 is
    // cut to 3. The 'X' is no digit, so it gives level 0 and is still removed. The tab and the
    // control byte become spaces.
    const auto odd = Texts(Bytes("9high\0Xplain\0"
                                 "2a\tb\x01"
                                 "c\0"));
    ASSERT_EQ(odd.size(), 3u);
    EXPECT_EQ(odd[0], std::make_pair(3, QString("high")));
    EXPECT_EQ(odd[1], std::make_pair(0, QString("plain")));
    EXPECT_EQ(odd[2], std::make_pair(2, QString("a b c")));

    const QByteArray longText = "1" + QByteArray(2000, 'y') + QByteArray(1, '\0');
    EXPECT_EQ(Texts(longText).at(0).second.size(), kMaxTextLength);

    QByteArray many;
    for (int i = 0; i < 40; ++i)
        many += "0t" + QByteArray::number(i) + QByteArray(1, '\0');
    int count = 0;
    EXPECT_EQ(Texts(many, &count).size(), size_t(kMaxTextsPerReply));
    // The count covers the texts that were not passed on, which is how a caller can tell how many
    // are missing.
    EXPECT_EQ(count, 40);
}

} // namespace
