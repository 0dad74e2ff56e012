// ChaCha20-Poly1305 and the link's ChaCha20 stream against Node.js's own crypto, on random keys,
// nonces, associated data and messages of 0 to 300 bytes, both sides streaming in random
// pieces. Reports itself skipped where Node.js is not installed.
#include "KatFile.h"
#include "io/link/crypto/SimChaCha.h"
#include "io/link/crypto/SimChaChaPoly.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <random>

namespace {

// True only when the command could be started and exited with status 0. What it printed is
// appended to `output` even when it fails, so callers look at the result first.
bool runs(const std::string& command, std::string& output)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        output.append(buffer, n);
    }
    return pclose(pipe) == 0;
}

class NodeDifferential : public testing::Test
{
protected:
    // Runs once before the first test of the suite, so Node.js is started once and both tests
    // share its records. Returning early leaves s_records null, which SetUp turns into a skip.
    static void SetUpTestSuite()
    {
        std::string version;
        if (!runs("node --version 2>/dev/null", version) || version.empty()) {
            return;
        }
        std::string output;
        const std::string script
            = std::string(QORV_SOURCE_DIR) + "/tests/io/link/crypto/node_chacha_reference.js";
        // Once Node.js has answered, a failing script counts as a failure and not as a skip.
        ASSERT_TRUE(runs("node " + script + " 8439 150", output)) << "the Node.js peer failed";
        s_records = new std::vector<KatRecord>(ParseKatText(output));
    }

    static void TearDownTestSuite()
    {
        // Deleting null does nothing, so this also holds when no records were read.
        delete s_records;
        s_records = nullptr;
    }

    void SetUp() override
    {
        if (s_records == nullptr) {
            GTEST_SKIP() << "Node.js is not installed (scripts/install-deps.sh installs it)";
        }
    }

    std::vector<KatRecord> Records(const std::string& mode) const
    {
        std::vector<KatRecord> out;
        for (const KatRecord& record : *s_records) {
            if (record.Text("Mode") == mode) {
                out.push_back(record);
            }
        }
        // Guards against a reference run that gave too few records, which would pass with less
        // compared than intended.
        EXPECT_EQ(out.size(), 150u);
        return out;
    }

    // Cuts a length into random pieces (some empty) and calls step(at, n) for each.
    template <typename Step> void InPieces(size_t length, Step step)
    {
        size_t at = 0;
        while (at < length) {
            const size_t n = std::uniform_int_distribution<size_t>(0, 80)(m_random);
            // Draws run from 0 to 80 and the last is cut to fit: for 100 bytes, draws of 80 and 50
            // give pieces of 80 and 20.
            const size_t used = std::min(n, length - at);
            step(at, used);
            at += used;
        }
    }

    // The fixed seed makes the cuts, and the tag byte changed below, the same on each run.
    std::mt19937 m_random { 8439 };
    static std::vector<KatRecord>* s_records;
};

std::vector<KatRecord>* NodeDifferential::s_records = nullptr;

void keyed(SimCrypto& cipher, const KatRecord& record)
{
    const auto key = record.Bytes("Key");
    const auto nonce = record.Bytes("Nonce");
    cipher.SetKey(key.data(), key.size());
    ASSERT_TRUE(cipher.SetIV(nonce.data(), nonce.size()));
}

TEST_F(NodeDifferential, aeadSealsAndOpensLikeNode)
{
    for (const KatRecord& record : Records("aead")) {
        const auto ad = record.Bytes("AD");
        const auto plain = record.Bytes("PT");
        const auto sealed = record.Bytes("CT");
        // A copy, not const, because one of its bits is flipped at the end.
        auto tag = record.Bytes("Tag");
        SCOPED_TRACE("AD " + std::to_string(ad.size()) + ", PT " + std::to_string(plain.size()));

        SimChaChaPoly sealer;
        keyed(sealer, record);
        // For empty associated data step is not called, so the sealer gets no AddAuthData call at
        // all and must still reach Node's tag.
        InPieces(ad.size(), [&](size_t at, size_t n) { sealer.AddAuthData(ad.data() + at, n); });
        std::vector<uint8_t> out(plain.size());
        InPieces(plain.size(),
            [&](size_t at, size_t n) { sealer.Encrypt(&out[0] + at, &plain[0] + at, n, 0); });
        std::vector<uint8_t> ourTag(16);
        sealer.ComputeTag(ourTag.data(), ourTag.size());
        ASSERT_EQ(ToHex(out), ToHex(sealed));
        ASSERT_EQ(ToHex(ourTag), ToHex(tag));

        SimChaChaPoly opener;
        keyed(opener, record);
        opener.AddAuthData(ad.data(), ad.size());
        std::vector<uint8_t> back = sealed; // in place
        InPieces(back.size(),
            [&](size_t at, size_t n) { opener.Decrypt(&back[0] + at, &back[0] + at, n, 0); });
        ASSERT_EQ(back, plain);
        // Flips the lowest bit of one of the 16 bytes, for example 0x4A to 0x4B. The right tag was
        // already matched above, so this shows that a single wrong bit anywhere is enough for a
        // refusal.
        tag[std::uniform_int_distribution<size_t>(0, 15)(m_random)] ^= 0x01;
        ASSERT_FALSE(opener.CheckTag(tag.data(), tag.size()));
    }
}

TEST_F(NodeDifferential, linkStreamModeIsNodesChaCha20FromCounterZero)
{
    // One object serves all records, so setting key and nonce again must leave nothing of the
    // record before.
    SimChaChaPoly link;
    for (const KatRecord& record : Records("stream")) {
        const auto plain = record.Bytes("PT");
        const auto expected = ToHex(record.Bytes("CT"));
        std::vector<uint8_t> out(plain.size());

        // The link: one call per message with the restore flag, twice in a row.
        keyed(link, record);
        // The second pass gives the same bytes only if the flag takes the stream back to its start
        // after a call.
        for (int repeat = 0; repeat < 2; ++repeat) {
            link.Encrypt(out.data(), plain.data(), plain.size(), 1);
            ASSERT_EQ(ToHex(out), expected);
        }
        // `out` still holds the ciphertext of the second pass and is deciphered in place, again
        // from the start of the stream.
        link.Decrypt(out.data(), out.data(), out.size(), 1);
        ASSERT_EQ(out, plain);

        // The plain stream cipher in random pieces without the flag.
        SimChaCha stream(20);
        keyed(stream, record);
        // `out` holds the plaintext at this point, so the comparison below can match only through
        // what this cipher writes, except for an empty message.
        InPieces(plain.size(),
            [&](size_t at, size_t n) { stream.Encrypt(&out[0] + at, &plain[0] + at, n, 0); });
        ASSERT_EQ(ToHex(out), expected);
    }
}

} // namespace
