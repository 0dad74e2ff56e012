/*
 * Checks QueltEncodeDecode, which packs and unpacks bytes, and the size limit of
 * QueltScrambler::BoundedUncompress. Scramble wraps the usual pair of calls, one for the length
 * and one for the data, and Sample supplies the plain text. The cases go from round trips at
 * several offsets, through equality with qCompress at offset 0, to caller buffers, damaged input
 * and a second reader in Python.
 */
#include "io/exports/QueltEncodeDecode.h"

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The first call has no destination and only reports the length; the second fills a buffer of
// exactly that size and must report the same number. A length of 0 gives an empty array, which is
// what the decoding tests expect for refused input.
QByteArray Scramble(const QByteArray& source, bool encode, uint8_t offset)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(source.constData());
    const int length = QueltEncodeDecode(bytes, source.size(), nullptr, 0, encode, offset);
    QByteArray result(length, '\0');
    EXPECT_EQ(QueltEncodeDecode(bytes, source.size(), reinterpret_cast<uint8_t*>(result.data()),
                  length, encode, offset),
        length);
    return result;
}

// The numbers 0 to 199 take 490 digits and the fixed text 19 bytes a line, so the block has 3800 +
// 490 = 4290 bytes.
QByteArray Sample()
{
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += "line " + QByteArray::number(i) + " of the block\n";
    return text;
}

class Offsets : public ::testing::TestWithParam<int>
{
};

TEST_P(Offsets, encodeThenDecode_givesTheInputBack)
{
    const uint8_t offset = uint8_t(GetParam());
    const QByteArray encoded = Scramble(Sample(), true, offset);
    EXPECT_NE(encoded, Sample());
    EXPECT_EQ(Scramble(encoded, false, offset), Sample());
}

INSTANTIATE_TEST_SUITE_P(Bytes, Offsets, ::testing::Values(0, 1, 77, 255));

TEST(QueltEncodeDecode, offsetZero_isExactlyTheQCompressForm)
{
    EXPECT_EQ(Scramble(Sample(), true, 0), qCompress(Sample()));
    EXPECT_EQ(Scramble(QByteArray(), true, 0), qCompress(QByteArray())); // 4 bytes, not 0
    EXPECT_EQ(Scramble(QByteArray(), true, 0).size(), 4);
}

TEST(QueltEncodeDecode, callerBuffers)
{
    const QByteArray sample = Sample();
    const auto* source = reinterpret_cast<const uint8_t*>(sample.constData());
    const int full = QueltEncodeDecode(source, sample.size(), nullptr, 5, 1, 3);
    EXPECT_GT(full, 5); // no destination: the full length, nothing written
    std::vector<uint8_t> small(5, 0xEE);
    // Capacity 5 cuts the output and the answer is the 5 bytes written. Capacity 0 asks for the
    // full length even with a real buffer, while a negative one gives 0.
    EXPECT_EQ(QueltEncodeDecode(source, sample.size(), small.data(), 5, 1, 3), 5);
    EXPECT_EQ(QueltEncodeDecode(source, sample.size(), small.data(), -4, 1, 3), 0);
    EXPECT_EQ(QueltEncodeDecode(source, sample.size(), small.data(), 0, 1, 3), full);
    EXPECT_EQ(QueltEncodeDecode(nullptr, 10, small.data(), 5, 1, 3), 0);
}

TEST(QueltEncodeDecode, dataThatDoNotDecompress_giveNothing)
{
    // The explicit 28 is needed because the text begins with a zero byte, where a C string would
    // end.
    const QByteArray junk("\x00\x00\x00\x10not a zlib stream at all", 28);
    EXPECT_EQ(Scramble(junk, false, 0), QByteArray());
    QByteArray cut = qCompress(Sample());
    // Ten bytes reach past the 4-byte checksum at the end of a zlib stream into the packed data
    // itself.
    cut.chop(10);
    EXPECT_EQ(Scramble(cut, false, 0), QByteArray());
    EXPECT_EQ(Scramble("ab", false, 0), QByteArray());
}

// Outside data must not size our memory: neither the announced length nor the inflated one.
TEST(QueltEncodeDecode, decodingIsBounded)
{
    QByteArray claimsTooMuch = qCompress(QByteArray("small"));
    claimsTooMuch[0] = char(0x7F); // announces almost 2 GB
    EXPECT_EQ(Scramble(claimsTooMuch, false, 0), QByteArray());

    QByteArray bomb = qCompress(QByteArray(1 << 20, '\0')); // 1 MB of zeros, about 1 KB packed
    bomb[0] = bomb[1] = bomb[2] = 0;
    bomb[3] = 16; // and it claims 16 bytes
    // The limit applies to what really comes out: 1048576 zeros exceed 65536 but fit into 2 MB,
    // whatever the header claims.
    EXPECT_EQ(QueltScrambler::BoundedUncompress(bomb, 64 * 1024), QByteArray());
    EXPECT_EQ(QueltScrambler::BoundedUncompress(bomb, 2 << 20).size(), 1 << 20);
}

// Python's zlib reads the stream from byte 4 on: the format is zlib's, not only ours.
TEST(QueltEncodeDecode, streamFromByte4_isWhatPythonsZlibDecompresses)
{
    const QByteArray encoded = Scramble(Sample(), true, 0);
    QProcess python;
    python.start("/usr/bin/python3",
        { "-c",
            "import sys, zlib; d = sys.stdin.buffer.read(); "
            "sys.stdout.buffer.write(zlib.decompress(d[4:])); "
            "sys.stderr.write(str(int.from_bytes(d[:4], 'big')))" });
    ASSERT_TRUE(python.waitForStarted(10000));
    python.write(encoded);
    // The script reads its input to the end, so it would wait forever if this channel stayed open.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0);
    EXPECT_EQ(python.readAllStandardOutput(), Sample());
    EXPECT_EQ(python.readAllStandardError().toInt(), Sample().size());
}

} // namespace
