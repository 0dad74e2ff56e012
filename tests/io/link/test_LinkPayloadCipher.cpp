#include "LinkTestFrames.h"
#include "io/link/LinkChaChaStream.h"
#include "io/link/LinkPayloadCipher.h"
#include "io/link/crypto/LinkCipher.h"
#include "io/link/crypto/LinkCipherDefaults.h"

#include <QByteArray>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

using LinkTestFrames::Pattern;

const QString kKey = QStringLiteral("payload key");

// One Encrypt call over the whole message on a cipher set up as the link sets up its own: the
// result every way of cutting a message must give.
QByteArray OnePass(int type, const QByteArray& plain)
{
    std::unique_ptr<SimCrypto> cipher = CreateLinkCipher(type);
    const QByteArray text = kKey.toLatin1();
    uint8_t formed[32];
    SimCrypto::FormKey(reinterpret_cast<const uint8_t*>(text.constData()), text.size(), formed, 32,
        LinkCipherDefaults::kKeyFillByte);
    cipher->SetKey(formed, cipher->KeySize());
    cipher->AddAuthData(nullptr, 0);
    cipher->SetIV(cipher->BuiltInIV(), SimCrypto::kBuiltInIVSize);
    cipher->SetKey(reinterpret_cast<const uint8_t*>(text.constData()), size_t(text.size()));
    QByteArray sealed(plain.size(), '\0');
    cipher->Encrypt(reinterpret_cast<uint8_t*>(sealed.data()),
        reinterpret_cast<const uint8_t*>(plain.constData()), size_t(plain.size()), 1);
    return sealed;
}

// Sets the helper count of the type-3 streams created while it lives.
struct HelperCountForTest
{
    explicit HelperCountForTest(int count) { LinkChaChaStream::SetHelperCount(count); }
    ~HelperCountForTest() { LinkChaChaStream::SetHelperCount(-1); }
};

QByteArray EncipherInSteps(LinkPayloadCipher& cipher, const QByteArray& plain, int64_t step)
{
    QByteArray sealed(plain.size(), '\0');
    cipher.BeginSend(reinterpret_cast<uint8_t*>(sealed.data()),
        reinterpret_cast<const uint8_t*>(plain.constData()), plain.size());
    for (int64_t through = step; through < plain.size() + step; through += step)
        cipher.EncipherThrough(std::min<int64_t>(through, plain.size()));
    cipher.EndSend();
    return sealed;
}

struct SliceCase
{
    const char* name;
    int length;
    int64_t step; // bytes enciphered per step when sending
};

class ChaChaSlices : public ::testing::TestWithParam<SliceCase>
{
};

TEST_P(ChaChaSlices, anyCut_givesTheBytesOfOnePass)
{
    const QByteArray plain = Pattern(GetParam().length, 5);
    const QByteArray expected = OnePass(3, plain);
    auto cipher = LinkPayloadCipher::Create(3, kKey);
    ASSERT_TRUE(cipher->DeciphersAsBytesArrive());
    EXPECT_TRUE(EncipherInSteps(*cipher, plain, GetParam().step) == expected);

    // Deciphered in place in pieces cut at random points, as reads deliver them.
    QByteArray data = expected;
    std::mt19937 random(uint32_t(GetParam().length));
    std::uniform_int_distribution<int64_t> piece(1, 3 * 65536);
    // A step as long as the message deciphers it in one call (shared with the helper threads).
    const bool atOnce = GetParam().step >= data.size();
    for (int64_t at = 0; at < data.size();) {
        const int64_t count
            = atOnce ? data.size() : std::min<int64_t>(piece(random), data.size() - at);
        cipher->Decipher(reinterpret_cast<uint8_t*>(data.data()) + at, count, at);
        at += count;
    }
    EXPECT_TRUE(data == plain);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ChaChaSlices,
    ::testing::Values(SliceCase { "oneByte", 1, 1 }, SliceCase { "partBlockSteps", 200, 7 },
        SliceCase { "atTheOverlapSizeInSmallSlices", 64 * 1024, 16384 },
        SliceCase { "underTheParallelSize", 100000, 65536 },
        SliceCase { "justOverTheLargeSliceSize", 256 * 1024 + 1, 65536 },
        SliceCase { "oneMiBInOddSteps", (1 << 20) + 13, 100003 },
        SliceCase { "threeMiBAtOnce", 3 * (1 << 20) + 5, 3 * (1 << 20) + 5 },
        SliceCase { "fiveMiBInSlices", 5 * (1 << 20) + 3, 65536 },
        SliceCase { "twoMiBBytewiseEnds", 2 * (1 << 20) + 1, 1 << 20 }),
    [](const auto& info) { return std::string(info.param.name); });

// An incoming message deciphered as its bytes settle, in pieces cut at random points, with the
// bytes moved to a new buffer now and then (as a growing receive buffer moves them) after the
// helpers are paused: the result is the one-pass plaintext, on helper threads or not.
class IncomingSettling : public ::testing::TestWithParam<SliceCase>
{
};

TEST_P(IncomingSettling, settledPiecesAndMoves_giveThePlaintext)
{
    const QByteArray plain = Pattern(GetParam().length, 11);
    const QByteArray sealed = OnePass(3, plain);
    std::mt19937 random(uint32_t(GetParam().length) + 1);
    std::uniform_int_distribution<int64_t> piece(1, GetParam().step);
    std::uniform_int_distribution<int> move(0, 9);
    for (int round = 0; round < 6; ++round) { // the next message starts anew each time
        // Without helpers, and with more than this machine may choose by itself.
        HelperCountForTest helpers(round % 2 == 0 ? 0 : 3);
        auto cipher = LinkPayloadCipher::Create(3, kKey);
        QByteArray data = sealed;
        for (int64_t through = 0; through < data.size();) {
            through = std::min<int64_t>(data.size(), through + piece(random));
            cipher->IncomingSettled(reinterpret_cast<uint8_t*>(data.data()), through, data.size());
            if (move(random) == 0) {
                cipher->PauseIncoming();
                QByteArray moved(data.constData(), data.size()); // a deep copy elsewhere
                data = moved;
            }
        }
        cipher->FinishIncoming(reinterpret_cast<uint8_t*>(data.data()), data.size());
        ASSERT_TRUE(data == plain) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, IncomingSettling,
    ::testing::Values(SliceCase { "shortMessage", 5000, 700 },
        SliceCase { "underTheOverlapSize", 64 * 1024 - 1, 9000 },
        SliceCase { "atTheOverlapSize", 64 * 1024, 5000 },
        SliceCase { "smallSlicesInOddReads", 200000, 40000 },
        SliceCase { "atTheLargeSliceSize", 256 * 1024, 30000 },
        SliceCase { "halfMiBInOddReads", 512 * 1024 + 9, 70001 },
        SliceCase { "oneMiBInReads", (1 << 20) + 13, 150000 },
        SliceCase { "twoMiBInLargeReads", 2 * (1 << 20), 700000 },
        SliceCase { "threeMiBInSmallReads", 3 * (1 << 20) + 7, 20000 }),
    [](const auto& info) { return std::string(info.param.name); });

// A type-3 cipher with helper threads, whatever this machine would choose.
class TypeThreeWithHelpers : public ::testing::Test
{
protected:
    HelperCountForTest m_helpers { 3 };
    std::unique_ptr<LinkPayloadCipher> cipher = LinkPayloadCipher::Create(3, kKey);
};

// A message dropped half way (a flushed receive buffer) leaves nothing behind for the next one.
TEST_F(TypeThreeWithHelpers, droppedIncomingMessage_doesNotDisturbTheNext)
{
    const QByteArray plain = Pattern(3 * (1 << 20) + 100, 4);
    const QByteArray sealed = OnePass(3, plain);
    QByteArray first = sealed;
    cipher->IncomingSettled(reinterpret_cast<uint8_t*>(first.data()), 1600000, first.size());
    cipher->DropIncoming();
    QByteArray second = sealed;
    cipher->IncomingSettled(reinterpret_cast<uint8_t*>(second.data()), 300000, second.size());
    cipher->FinishIncoming(reinterpret_cast<uint8_t*>(second.data()), second.size());
    EXPECT_TRUE(second == plain);
}

// Sending a message on the helpers while an incoming one is on them too: the helpers finish the
// incoming slices first, both messages come out as one pass would give them.
TEST_F(TypeThreeWithHelpers, sendDuringAnIncomingMessage_keepsBothIntact)
{
    const QByteArray plain = Pattern(3 * (1 << 20) + 3, 6);
    QByteArray incoming = OnePass(3, plain);
    uint8_t* data = reinterpret_cast<uint8_t*>(incoming.data());
    cipher->IncomingSettled(data, 500000, incoming.size());
    const QByteArray outgoing = Pattern(2 * (1 << 20) + 700, 8);
    QByteArray out(outgoing.size(), '\0');
    cipher->BeginSend(reinterpret_cast<uint8_t*>(out.data()),
        reinterpret_cast<const uint8_t*>(outgoing.constData()), outgoing.size());
    cipher->IncomingSettled(data, 1900000, incoming.size()); // an echo wait reads on meanwhile
    cipher->EncipherThrough(outgoing.size());
    cipher->EndSend();
    cipher->FinishIncoming(data, incoming.size());
    EXPECT_TRUE(out == OnePass(3, outgoing));
    EXPECT_TRUE(incoming == plain);
}

// ACORN-128 and Ascon-128 keep whole-message calls, however the sender asks for the bytes.
class WholeMessageCiphers : public ::testing::TestWithParam<int>
{
};

TEST_P(WholeMessageCiphers, steppedSend_matchesOnePassAndDeciphersInPlace)
{
    const int type = GetParam();
    auto cipher = LinkPayloadCipher::Create(type, kKey);
    ASSERT_FALSE(cipher->DeciphersAsBytesArrive());
    const QByteArray first = Pattern(1000, 1);
    const QByteArray sealed = EncipherInSteps(*cipher, first, 64);
    EXPECT_TRUE(sealed == OnePass(type, first));
    QByteArray data = sealed;
    cipher->Decipher(reinterpret_cast<uint8_t*>(data.data()), data.size(), 0);
    EXPECT_TRUE(data == first);
    // Settled bytes wait for the whole message; FinishIncoming deciphers it in one call.
    data = sealed;
    cipher->IncomingSettled(reinterpret_cast<uint8_t*>(data.data()), 500, data.size());
    EXPECT_TRUE(data == sealed);
    cipher->FinishIncoming(reinterpret_cast<uint8_t*>(data.data()), data.size());
    EXPECT_TRUE(data == first);
}

INSTANTIATE_TEST_SUITE_P(Types, WholeMessageCiphers, ::testing::Values(1, 2),
    [](const auto& info) { return "cipher" + std::to_string(info.param); });

TEST(LinkPayloadCipher, typesWithoutCipher_giveNone)
{
    EXPECT_EQ(LinkPayloadCipher::Create(0, kKey), nullptr);
    EXPECT_EQ(LinkPayloadCipher::Create(4, kKey), nullptr);
}

} // namespace
