// RFC 8439 vectors of ChaCha20 and Poly1305, and the 8-byte-nonce ChaCha vectors with 8, 12 and
// 20 rounds.
#include "ChaChaRecord.h"
#include "KatFile.h"
#include "io/link/crypto/SimChaCha.h"
#include "io/link/crypto/SimCryptoPoly1305.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// The check for an empty result matters to the callers: they loop over the records, and with a
// misspelt kind they would pass without testing anything. Records here need a Kind, as Text throws
// without it.
std::vector<KatRecord> recordsOfKind(const std::string& kind)
{
    std::vector<KatRecord> records;
    for (const KatRecord& record : LoadKatFile("rfc8439_vectors.txt")) {
        if (record.Text("Kind") == kind) {
            records.push_back(record);
        }
    }
    EXPECT_FALSE(records.empty()) << kind;
    return records;
}

// Reads words as numbers, not as a byte string: "01020304" becomes 0x01020304 with no change of
// byte order.
std::vector<uint32_t> wordsOf(const std::string& text)
{
    std::istringstream in(text);
    std::vector<uint32_t> words;
    std::string word;
    while (in >> word) {
        words.push_back(static_cast<uint32_t>(std::stoul(word, nullptr, 16)));
    }
    return words;
}

// A 20-round cipher keyed with the record's key and 12-byte nonce, at the record's counter.
void keyedAt(const KatRecord& record, SimChaCha& cipher)
{
    const auto key = record.Bytes("Key");
    const auto nonce = record.Bytes("Nonce");
    EXPECT_TRUE(cipher.SetKey(key.data(), key.size()));
    EXPECT_TRUE(cipher.SetIV(nonce.data(), nonce.size()));
    // The file gives the counter in decimal, while setCounter takes bytes with the lowest first:
    // 258 becomes 02 01 00 00.
    const uint32_t counter = static_cast<uint32_t>(std::stoul(record.Text("Counter")));
    const uint8_t bytes[4] = { uint8_t(counter), uint8_t(counter >> 8), uint8_t(counter >> 16),
        uint8_t(counter >> 24) };
    EXPECT_TRUE(cipher.setCounter(bytes, 4));
}

TEST(ChaChaRfc8439, quarterRound)
{
    for (const KatRecord& record : recordsOfKind("quarter-round")) {
        auto x = wordsOf(record.Text("In"));
        // The four words are changed in place, so x holds the result afterwards.
        SimChaCha::QuarterRound(x[0], x[1], x[2], x[3]);
        EXPECT_EQ(x, wordsOf(record.Text("Out")));
    }
}

TEST(ChaChaRfc8439, blockFunctionAtTheGivenCounter)
{
    for (const KatRecord& record : recordsOfKind("block")) {
        SCOPED_TRACE(record.Text("Section"));
        SimChaCha cipher(20);
        keyedAt(record, cipher);
        // Enciphering zeros leaves the bare keystream, because the cipher XORs it onto the
        // message; 64 bytes are exactly one block.
        std::vector<uint8_t> block(64, 0);
        cipher.Encrypt(block.data(), block.data(), block.size(), 0);
        EXPECT_EQ(ToHex(block), record.Text("Block"));
    }
}

TEST(ChaChaRfc8439, encryptionInOneCallAndInPieces)
{
    for (const KatRecord& record : recordsOfKind("encrypt")) {
        SCOPED_TRACE(record.Text("Section"));
        const auto plain = record.Bytes("PT");
        SimChaCha whole(20);
        keyedAt(record, whole);
        std::vector<uint8_t> out(plain.size());
        whole.Encrypt(out.data(), plain.data(), plain.size(), 0);
        EXPECT_EQ(ToHex(out), record.Text("CT"));

        SimChaCha pieces(20);
        keyedAt(record, pieces);
        auto inPlace = plain;
        // Pieces of 1, 3, 7, 15 and 31 bytes start at 0, 1, 4, 11 and 26. They end inside the
        // 64-byte blocks, so unused keystream must carry over to the next call. The position has
        // to advance before the piece grows, or bytes would be left out.
        for (size_t at = 0, piece = 1; at < inPlace.size(); at += piece, piece = piece * 2 + 1) {
            const size_t n = std::min(piece, inPlace.size() - at);
            // Decrypt must give the ciphertext here too, as XOR with the same keystream works the
            // same in both directions.
            pieces.Decrypt(inPlace.data() + at, inPlace.data() + at, n, 0);
        }
        EXPECT_EQ(ToHex(inPlace), record.Text("CT"));
    }
}

TEST(ChaChaRfc8439, poly1305Tags)
{
    for (const KatRecord& record : recordsOfKind("poly1305")) {
        SCOPED_TRACE(record.Text("Section"));
        const auto key = record.Bytes("Key");
        const auto message = record.Bytes("Msg");
        // The first size feeds the message in one call and stays above 0 even for an empty one.
        // The others lie below, at and above Poly1305's 16-byte block.
        for (size_t piece : { message.size() + 1, size_t(1), size_t(7), size_t(16), size_t(33) }) {
            SimCryptoPoly1305 poly;
            // The 32-byte key is used in halves: Reset takes the first 16 bytes for the
            // multiplier, Finalize the last 16, which are added at the end.
            poly.Reset(key.data());
            for (size_t at = 0; at < message.size(); at += piece) {
                poly.Update(message.data() + at, std::min(piece, message.size() - at));
            }
            std::vector<uint8_t> tag(16);
            poly.Finalize(key.data() + 16, tag.data(), tag.size());
            EXPECT_EQ(ToHex(tag), record.Text("Tag")) << "pieces of " << piece;
        }
    }
}

TEST(ChaChaRfc8439, poly1305KeyIsBlockZero)
{
    for (const KatRecord& record : recordsOfKind("poly-keygen")) {
        SCOPED_TRACE(record.Text("Section"));
        const auto key = record.Bytes("Key");
        const auto nonce = record.Bytes("Nonce");
        SimChaCha cipher(20);
        cipher.SetKey(key.data(), key.size());
        ASSERT_TRUE(cipher.SetIV(nonce.data(), nonce.size()));
        uint32_t words[16];
        // No counter is set before this call, so the block is number 0, the one the Poly1305 key
        // comes from.
        cipher.KeystreamBlock(words);
        std::vector<uint8_t> polyKey;
        // Eight of the sixteen words make the 32 key bytes, lowest byte first: 0x01020304 gives 04
        // 03 02 01.
        for (int i = 0; i < 8; ++i) {
            for (int b = 0; b < 4; ++b) {
                polyKey.push_back(uint8_t(words[i] >> (8 * b)));
            }
        }
        EXPECT_EQ(ToHex(polyKey), record.Text("PolyKey"));
    }
}

TEST(ChaChaEightByteNonce, publishedVectorsFor8And12And20Rounds)
{
    // Indexed by the round count, so 21 entries are needed to reach 20. The checks after the loop
    // fail if the file has no vector for one of the three counts.
    int seen[21] = {};
    for (const KatRecord& record : LoadKatFile("chacha_8byte_nonce_kat.txt")) {
        const int rounds = std::stoi(record.Text("Rounds"));
        SCOPED_TRACE(record.Text("Comment") + ", rounds " + std::to_string(rounds));
        EXPECT_EQ(ChaChaCiphertextHex(record), record.Text("CT"));
        ++seen[rounds];
    }
    EXPECT_GT(seen[8], 0);
    EXPECT_GT(seen[12], 0);
    EXPECT_GT(seen[20], 0);
}

} // namespace
