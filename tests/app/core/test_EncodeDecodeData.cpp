/*
 * Tests the scramble of project files, which compresses a block with qCompress and then adds a key
 * byte to each byte of the result. EncodeDecodeData works in place, and its flag selects encoding
 * or decoding. The kind selects the key, and decoding needs the kind used for encoding. Data that
 * cannot be decoded comes back as an empty array, not as an error code.
 */
#include "app/core/EncodeDecodeData.h"
#include "app/core/ProjectFileKeys.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
QByteArray RandomBytes(int size, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(rng.bounded(256));
    return bytes;
}

struct Case
{
    int kind;
    int size;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << "kind " << c.kind << ", " << c.size << " bytes";
}

class EncodeDecodeRoundTrip : public ::testing::TestWithParam<Case>
{
};

TEST_P(EncodeDecodeRoundTrip, decodeGivesBackTheBytes)
{
    const QByteArray original = RandomBytes(GetParam().size, 7);
    QByteArray data = original;
    EncodeDecodeData(data, true, GetParam().kind);
    // Holds for size 0 as well, because an empty block becomes a four-byte header.
    EXPECT_NE(data, original);
    EncodeDecodeData(data, false, GetParam().kind);
    EXPECT_EQ(data, original);
}

// The kinds cover 0, the table kinds 1 to 3, and others, which use their low byte as the key: -3
// gives 0xFD and 0x12345 gives 0x45.
INSTANTIATE_TEST_SUITE_P(KindsAndSizes, EncodeDecodeRoundTrip,
    ::testing::Values(Case { 0, 0 }, Case { 0, 1 }, Case { 1, 17 }, Case { 2, 1000 },
        Case { 3, 100000 }, Case { 7, 50 }, Case { 256, 50 }, Case { -3, 50 },
        Case { 0x12345, 5000 }));

// The scramble adds key(kind, i) to byte i of the qCompress form; i restarts at 0 per call.
TEST(EncodeDecodeData, addsTheKeyOfEachKindToTheCompressedBytes)
{
    const QByteArray plain = "<simpnl_data>abcabcabcabcabcabcabcabc</simpnl_data>";
    const QByteArray compressed = qCompress(plain);
    for (int kind : { 0, 1, 2, 3, 300, 256 }) {
        QByteArray data = plain;
        EncodeDecodeData(data, true, kind);
        ASSERT_EQ(data.size(), compressed.size());
        for (int i = 0; i < data.size(); ++i) {
            // The default is the low byte of the kind: 300 gives 44, while 256 gives 0 and so
            // leaves the compressed bytes as they are.
            uint8_t key = uint8_t(kind & 0xFF);
            if (kind == 0)
                key = ProjectFileKeys::kFixedKeyByte;
            else if (kind <= 3)
                key = ProjectFileKeys::kKeyTables[kind - 1][i % 16];
            ASSERT_EQ(uint8_t(data[i]), uint8_t(uint8_t(compressed[i]) + key)) << kind << " " << i;
        }
    }
}

TEST(EncodeDecodeData, emptyBlockEncodesToTheFourByteHeader)
{
    QByteArray data;
    // Kind 256 adds 0 to each byte, so the plain header of qCompress shows: a length of zero in
    // four bytes.
    EncodeDecodeData(data, true, 256);
    EXPECT_EQ(data, QByteArray(4, '\0'));
}

TEST(EncodeDecodeData, damagedOrWrongKindDataDecodesToEmpty)
{
    QByteArray data = "some project text that is long enough to compress";
    EncodeDecodeData(data, true, 0);
    // Decoding overwrites its argument, so each damaged variant works on its own copy.
    QByteArray wrongKind = data;
    EncodeDecodeData(wrongKind, false, 3);
    EXPECT_TRUE(wrongKind.isEmpty());
    QByteArray truncated = data.left(data.size() - 3);
    EncodeDecodeData(truncated, false, 0);
    EXPECT_TRUE(truncated.isEmpty());
    // Two bytes are fewer than the length header alone needs.
    QByteArray tiny("\x01\x02", 2);
    EncodeDecodeData(tiny, false, 0);
    EXPECT_TRUE(tiny.isEmpty());
}

// The length header is a hint only: a damaged one neither breaks nor inflates the result.
TEST(EncodeDecodeData, lengthHeaderDoesNotDriveTheAllocation)
{
    const QByteArray plain = RandomBytes(3000, 3);
    QByteArray compressed = qCompress(plain);
    // The header is a big-endian length. These two bytes turn 3000 into a claim of about 2 GB,
    // while the compressed data behind it stays intact.
    compressed[0] = char(0x7F);
    compressed[1] = char(0xFF);
    EXPECT_EQ(UncompressBounded(compressed), plain);
}
} // namespace
