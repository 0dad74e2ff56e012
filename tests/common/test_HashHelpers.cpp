/*
 * Compares the hash and Base64 helpers with Python's results for the same bytes, so the expected
 * values don't come from the code under test. Digests are checked both in memory and through a
 * file, with sizes chosen around block boundaries. Separate tests fix the behaviour on empty,
 * unreadable and noisy input.
 */
#include "ReferenceCodec.h"
#include "TempTree.h"
#include "common/HashHelpers.h"

namespace {

QByteArray Pattern(int size)
{
    QByteArray bytes(size, '\0');
    // Gives 7, 138, 13 and so on. As 131 is odd, the values repeat only after 256 bytes, so
    // neighbouring 72-byte blocks differ and a swapped or repeated block changes the digest.
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + 7) & 0xFF);
    return bytes;
}

struct DigestCase
{
    const char* what;
    QByteArray input;
};

class Sha3 : public TempTree, public testing::WithParamInterface<DigestCase>
{
};

TEST_P(Sha3, dataAndFileDigestsAgreeWithPython)
{
    const QByteArray expected = ReferenceCodec("sha3_512", GetParam().input);
    // A SHA3-512 digest has 64 bytes, or 128 hex digits. If Python fails, the reference is an
    // error text of another length, which is printed here.
    ASSERT_EQ(expected.size(), 128) << expected.constData();
    EXPECT_EQ(GenerateHashFromData(GetParam().input).toHex(), expected);
    Write("data.bin", GetParam().input);
    EXPECT_EQ(GenerateHashFromFile(Path("data.bin")).toHex(), expected);
}

// SHA3-512 absorbs 72 bytes per block: the sizes sit around one and two block boundaries.
INSTANTIATE_TEST_SUITE_P(Cases, Sha3,
    testing::Values(DigestCase { "abc", "abc" }, DigestCase { "oneByte", QByteArray(1, '\0') },
        DigestCase { "block71", Pattern(71) }, DigestCase { "block72", Pattern(72) },
        DigestCase { "block73", Pattern(73) }, DigestCase { "blocks144", Pattern(144) },
        DigestCase { "largeFile", Pattern(3 * 1000 * 1000 + 5) }),
    [](const testing::TestParamInfo<DigestCase>& info) { return std::string(info.param.what); });

class Digest : public TempTree
{
};

TEST_F(Digest, emptyInputsAndUnreadableFilesGiveEmpty)
{
    // Empty input gives an empty result instead of the digest that SHA-3 defines for an empty
    // message, so callers can't tell it from an unreadable file.
    EXPECT_TRUE(GenerateHashFromData(QByteArray()).isEmpty());
    Write("empty.bin", QByteArray());
    EXPECT_TRUE(GenerateHashFromFile(Path("empty.bin")).isEmpty());
    EXPECT_TRUE(GenerateHashFromFile(Path("missing.bin")).isEmpty());
    EXPECT_TRUE(GenerateHashFromFile(Root()).isEmpty());
}

class Base64Text : public testing::TestWithParam<const char*>
{
};

TEST_P(Base64Text, encodesLikePythonAndDecodesBack)
{
    const QString text = QString::fromUtf8(GetParam());
    const QString encoded = EncodeDecodePassword(text, true);
    // Python gets the UTF-8 bytes, so this also fixes the encoding used for text outside ASCII.
    EXPECT_EQ(encoded.toLatin1(), ReferenceCodec("b64encode", text.toUtf8()));
    EXPECT_EQ(EncodeDecodePassword(encoded, false), text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Base64Text,
    testing::Values("", "a", "ab", "abc", "0.pool.ntp.org", "Grüße, 測試 ✓",
        "a longer text that spans many groups of three bytes, so every padding case is crossed"),
    [](const testing::TestParamInfo<const char*>& info) {
        // The texts hold spaces, dots and other characters that test names don't allow, so the
        // index is used.
        return "text" + std::to_string(info.index);
    });

TEST(Base64Decode, skipsForeignCharactersAndStopsAtAZeroByte)
{
    // Without the space, newline, '!' and '*' this is the plain Base64 form of "hello world".
    const QByteArray withNoise = "aGV s\nbG8g!d29y*bGQ=";
    EXPECT_EQ(EncodeDecodePassword(QString::fromLatin1(withNoise), false).toUtf8().toHex(),
        ReferenceCodec("b64decode", withNoise));
    EXPECT_EQ(EncodeDecodePassword(QString::fromLatin1(withNoise), false), "hello world");
    // "hi\0there": the text ends at the zero byte.
    EXPECT_EQ(EncodeDecodePassword("aGkAdGhlcmU=", false), "hi");
    EXPECT_EQ(EncodeDecodePassword("", false), "");
}

} // namespace
