// The ChaCha block paths (portable, SSE2, AVX2, AVX-512): each one the CPU has, forced in turn,
// against the portable path over random lengths, split points, round counts, key and nonce
// sizes, across the 32-bit counter wrap, and against Node.js's own ChaCha20-Poly1305 on
// messages long enough to fill the widest vectors. Paths the CPU lacks report themselves
// skipped. With QORV_CHACHA_PATH set (the suite runs this whole program once per path), the
// named path must be the one in use.
#include "KatFile.h"
#include "io/link/crypto/ChaChaBlocks.h"
#include "io/link/crypto/SimChaCha.h"
#include "io/link/crypto/SimChaChaPoly.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace {

using ChaChaBlocks::Path;

// Takes one draw from the shared generator per byte, so the order of calls fixes all data that
// follows: an extra draw anywhere in a test shifts its later keys, messages and cuts. A size of 0
// gives an empty vector.
std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t n)
{
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

// Cuts a length into random pieces, most short, some whole runs of blocks, and calls
// step(at, n) for each.
template <typename Step> void InPieces(std::mt19937& random, size_t length, Step step)
{
    size_t at = 0;
    while (at < length) {
        // Roughly one piece in four may reach 2000 bytes, the rest at most 100. A piece can also
        // be empty: the position then stays put and the loop draws again, so step must accept n of
        // 0.
        const size_t limit = random() % 4 == 0 ? 2000 : 100;
        // The minimum keeps the last piece inside the buffer: with length 150, draws of 90 and 80
        // give pieces of 90 and 60. A length of 0 never calls step.
        const size_t n = std::min(size_t(random() % (limit + 1)), length - at);
        step(at, n);
        at += n;
    }
}

// Forces one path for a test and puts the first choice back afterwards.
class OnPath : public ::testing::TestWithParam<Path>
{
protected:
    void SetUp() override
    {
        // Saved before the skip and the assertion below, because googletest runs TearDown after
        // either of them and would otherwise put back the default of m_before instead of the real
        // first choice.
        m_before = ChaChaBlocks::ActivePath();
        if (!ChaChaBlocks::CpuRuns(GetParam()))
            GTEST_SKIP() << "this CPU has no " << ChaChaBlocks::Name(GetParam());
        ASSERT_TRUE(ChaChaBlocks::SetPath(GetParam())) << "the path fails its own check";
    }
    void TearDown() override { ChaChaBlocks::SetPath(m_before); }

    // Runs `work` on the portable path, then on the forced one.
    template <typename Work> void OnPortableThenForced(Work work)
    {
        // The ciphers take no path argument, so the path is switched around them, and `work` has
        // to build its own cipher on each call. A failed ASSERT leaves only this helper: the
        // calling test goes on to compare whatever its buffers hold. For the portable parameter
        // both passes run the same path, which still compares different splits.
        ASSERT_TRUE(ChaChaBlocks::SetPath(Path::Portable));
        work(true);
        ASSERT_TRUE(ChaChaBlocks::SetPath(GetParam()));
        work(false);
    }

    Path m_before = Path::Portable;
    // googletest makes a new fixture for each test, so with this fixed seed a test starts from the
    // same sequence on each path and a failure can be repeated.
    std::mt19937 m_random { 2026 };
};

std::string PathName(const ::testing::TestParamInfo<Path>& info)
{
    // googletest appends this to the test name, so the names must be unique, not empty and made
    // only of letters, digits or underscores.
    return ChaChaBlocks::Name(info.param);
}

TEST_P(OnPath, blockRunsEqualThePortableBlocksAcrossTheCounterWrap)
{
    // The counts lie on and beside 4, 8, 16 and 32, so a kernel working on several blocks at once
    // meets full groups as well as leftovers. For example, 17 blocks are one group of 16 and a
    // single block.
    for (size_t blocks : { 1, 3, 4, 7, 8, 15, 16, 17, 31, 33, 64 }) {
        // The middle value is 0xFFFFFFFA: six blocks use up FA to FF and the seventh wraps to 0,
        // so runs of 7 or more cross the wrap inside one call. From 0xFFFFFFFF the second block
        // already wraps.
        for (uint32_t low : { 0u, 0xFFFFFFFFu - 5, 0xFFFFFFFFu }) {
            uint32_t state[16];
            for (int i = 0; i < 16; ++i)
                state[i] = uint32_t(m_random());
            // Only the low counter word is set. The other fifteen words stay random, so a carry
            // out of word 12 lands on an arbitrary value.
            state[12] = low;
            const auto input = RandomBytes(m_random, 64 * blocks);
            uint32_t expectedState[16];
            // Both kernels may write to the state they are given, so each needs its own copy of
            // the same start.
            std::memcpy(expectedState, state, sizeof state);
            std::vector<uint8_t> expected(input.size());
            // The kernels are called directly by path here, so the result does not depend on which
            // path is active.
            ChaChaBlocks::Kernel(Path::Portable)(
                expected.data(), input.data(), blocks, expectedState, 20);
            std::vector<uint8_t> got = input; // in place
            ChaChaBlocks::Kernel(GetParam())(got.data(), got.data(), blocks, state, 20);
            ASSERT_EQ(got, expected) << blocks << " blocks from counter low word " << low;
            // A wrong final state would not show in this output, only in the blocks of a following
            // call, so it is compared separately.
            ASSERT_EQ(0, std::memcmp(state, expectedState, sizeof state));
        }
    }
}

struct StreamShape
{
    uint8_t rounds;
    size_t keyLength;
    size_t nonceLength;
};

TEST_P(OnPath, streamInRandomPiecesEqualsThePortableStreamInOne)
{
    // Between them the shapes cover 16 and 32-byte keys, 8 and 12-byte nonces and an odd round
    // count, 7, where a path that treats a single leftover round differently from the portable one
    // shows up.
    for (const StreamShape shape : { StreamShape { 20, 32, 12 }, StreamShape { 12, 32, 8 },
             StreamShape { 8, 16, 8 }, StreamShape { 7, 32, 12 } }) {
        for (int trial = 0; trial < 40; ++trial) {
            const auto key = RandomBytes(m_random, shape.keyLength);
            const auto nonce = RandomBytes(m_random, shape.nonceLength);
            // 0 to 4999 bytes, so most messages end in a partial block: 4999 bytes are 78 blocks
            // of 64 and 7 bytes more.
            const auto plain = RandomBytes(m_random, m_random() % 5000);
            std::vector<uint8_t> expected(plain.size());
            std::vector<uint8_t> got(plain.size());
            // Key, nonce and message are drawn outside the lambda, so both passes work on the same
            // data. Only the forced pass draws cuts.
            OnPortableThenForced([&](bool portable) {
                SimChaCha cipher(shape.rounds);
                cipher.SetKey(key.data(), key.size());
                cipher.SetIV(nonce.data(), nonce.size());
                if (portable) {
                    cipher.Encrypt(expected.data(), plain.data(), plain.size(), 0);
                    return;
                }
                InPieces(m_random, plain.size(), [&](size_t at, size_t n) {
                    // The last argument, the restore flag, stays 0, so the stream goes on from
                    // piece to piece. With 1 it would start again at each call and the pieces
                    // could not add up to the one-call result.
                    cipher.Encrypt(got.data() + at, plain.data() + at, n, 0);
                });
            });
            ASSERT_EQ(ToHex(got), ToHex(expected))
                << int(shape.rounds) << " rounds, " << plain.size() << " bytes";
        }
    }
}

TEST_P(OnPath, sealAndLinkModeEqualThePortableOnesOverRandomLengths)
{
    for (int trial = 0; trial < 60; ++trial) {
        const auto key = RandomBytes(m_random, 32);
        const auto nonce = RandomBytes(m_random, 12);
        const auto ad = RandomBytes(m_random, m_random() % 40);
        const auto plain = RandomBytes(m_random, m_random() % 9000);
        std::vector<uint8_t> sealed[2];
        std::vector<uint8_t> tags[2];
        std::vector<uint8_t> linked[2];
        OnPortableThenForced([&](bool portable) {
            // Index 0 holds the portable results and 1 those of the forced path; the comparisons
            // after the lambda rely on it.
            const int which = portable ? 0 : 1;
            SimChaChaPoly aead;
            aead.SetKey(key.data(), key.size());
            aead.SetIV(nonce.data(), nonce.size());
            aead.AddAuthData(ad.data(), ad.size());
            sealed[which].assign(plain.size(), 0);
            // The generator has moved on by the second pass, so the two passes cut the message at
            // different places. Equal tags therefore also show that the tag does not depend on the
            // split.
            InPieces(m_random, plain.size(), [&](size_t at, size_t n) {
                aead.Encrypt(sealed[which].data() + at, plain.data() + at, n, 0);
            });
            tags[which].assign(16, 0);
            aead.ComputeTag(tags[which].data(), 16);

            // The link: the restore flag, one whole message per call.
            SimChaChaPoly link;
            link.SetKey(key.data(), key.size());
            link.SetIV(nonce.data(), nonce.size());
            linked[which].assign(plain.size(), 0);
            link.Encrypt(linked[which].data(), plain.data(), plain.size(), 1);
        });
        ASSERT_EQ(ToHex(sealed[1]), ToHex(sealed[0])) << plain.size() << " bytes";
        ASSERT_EQ(ToHex(tags[1]), ToHex(tags[0])) << plain.size() << " bytes";
        ASSERT_EQ(ToHex(linked[1]), ToHex(linked[0])) << plain.size() << " bytes";
    }
}

bool Runs(const std::string& command, std::string& output)
{
    // popen goes through the shell, so a missing program normally still gives a pipe and shows up
    // only as a nonzero exit status.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char buffer[4096];
    size_t n;
    // Output is appended to what the caller passed in, and read to its end before pclose, so the
    // command is not stopped halfway through writing.
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, n);
    return pclose(pipe) == 0;
}

// Long messages sealed by Node.js, read once for every path.
const std::vector<KatRecord>* NodeLongRecords()
{
    // The initialiser runs on the first call only, and its result, null included, serves all later
    // paths. The vector stays allocated until the program ends, so the returned pointer remains
    // valid.
    static const std::vector<KatRecord>* records = [] {
        std::string version;
        if (!Runs("node --version 2>/dev/null", version) || version.empty())
            return static_cast<std::vector<KatRecord>*>(nullptr);
        std::string output;
        const std::string script
            = std::string(QORV_SOURCE_DIR) + "/tests/io/link/crypto/node_chacha_reference.js";
        // longMessagesSealAndOpenLikeNode expects exactly 40 aead records from this run, so the
        // command and that count have to change together.
        if (!Runs("node " + script + " 26 40 9000", output))
            return static_cast<std::vector<KatRecord>*>(nullptr);
        return new std::vector<KatRecord>(ParseKatText(output));
    }();
    return records;
}

TEST_P(OnPath, longMessagesSealAndOpenLikeNode)
{
    const std::vector<KatRecord>* records = NodeLongRecords();
    if (records == nullptr)
        GTEST_SKIP() << "Node.js is not installed (scripts/install-deps.sh installs it)";
    int checked = 0;
    for (const KatRecord& record : *records) {
        if (record.Text("Mode") != "aead")
            continue;
        const auto key = record.Bytes("Key");
        const auto nonce = record.Bytes("Nonce");
        const auto ad = record.Bytes("AD");
        const auto plain = record.Bytes("PT");
        SimChaChaPoly sealer;
        sealer.SetKey(key.data(), key.size());
        ASSERT_TRUE(sealer.SetIV(nonce.data(), nonce.size()));
        sealer.AddAuthData(ad.data(), ad.size());
        std::vector<uint8_t> out(plain.size());
        // Node's result is compared with a message sealed in random pieces, so agreement also
        // covers blocks that are split between two calls.
        InPieces(m_random, plain.size(),
            [&](size_t at, size_t n) { sealer.Encrypt(out.data() + at, plain.data() + at, n, 0); });
        std::vector<uint8_t> tag(16);
        sealer.ComputeTag(tag.data(), tag.size());
        ASSERT_EQ(ToHex(out), ToHex(record.Bytes("CT"))) << plain.size() << " bytes";
        ASSERT_EQ(ToHex(tag), ToHex(record.Bytes("Tag"))) << plain.size() << " bytes";

        SimChaChaPoly opener;
        opener.SetKey(key.data(), key.size());
        opener.SetIV(nonce.data(), nonce.size());
        opener.AddAuthData(ad.data(), ad.size());
        // Deciphers over its own input. The buffer was compared with Node's ciphertext above, so
        // this opens Node's message and not merely our own.
        InPieces(m_random, out.size(),
            [&](size_t at, size_t n) { opener.Decrypt(out.data() + at, out.data() + at, n, 0); });
        ASSERT_EQ(out, plain);
        // The tag covers the whole ciphertext, so it can be checked only after the last piece.
        ASSERT_TRUE(opener.CheckTag(tag.data(), tag.size()));
        ++checked;
    }
    // Without this count, a reference run that gave no aead records would pass with nothing
    // compared.
    EXPECT_EQ(checked, 40);
}

INSTANTIATE_TEST_SUITE_P(Paths, OnPath, ::testing::ValuesIn(ChaChaBlocks::kAllPaths), PathName);

TEST(ChaChaPathSetting, theNamedPathIsInUseWhereTheCpuHasIt)
{
    const char* named = std::getenv("QORV_CHACHA_PATH");
    if (!named)
        GTEST_SKIP() << "QORV_CHACHA_PATH is not set";
    for (Path path : ChaChaBlocks::kAllPaths) {
        if (std::strcmp(ChaChaBlocks::Name(path), named) != 0)
            continue;
        if (!ChaChaBlocks::CpuRuns(path))
            GTEST_SKIP() << "this CPU has no " << named;
        // This holds even when the forced-path tests ran earlier in the same process, because
        // their TearDown puts the first choice back.
        EXPECT_EQ(ChaChaBlocks::ActivePath(), path);
        return;
    }
    // Reached only when no name matched, so a misspelt setting fails instead of being skipped.
    FAIL() << "no path is called " << named;
}

TEST(ChaChaPathSetting, unsupportedOrUnknownPathsAreRefusedAndTheWidestIsChosen)
{
    EXPECT_TRUE(ChaChaBlocks::Supported(Path::Portable));
    const Path before = ChaChaBlocks::ActivePath();
    for (Path path : ChaChaBlocks::kAllPaths) {
        // Supported has to agree with the CPU's answer in both directions: a path that the CPU can
        // run but that fails its own check is an error here, not a reason to skip.
        EXPECT_EQ(ChaChaBlocks::Supported(path), ChaChaBlocks::CpuRuns(path))
            << ChaChaBlocks::Name(path) << " fails its own check";
        if (!ChaChaBlocks::CpuRuns(path)) {
            EXPECT_FALSE(ChaChaBlocks::SetPath(path));
            // A refused SetPath must leave the active path as it was, not fall back to another
            // one.
            EXPECT_EQ(ChaChaBlocks::ActivePath(), before);
        }
    }
    // With the variable set, a narrower path may be in use on purpose, so the widest is expected
    // only without it.
    if (!std::getenv("QORV_CHACHA_PATH")) {
        Path widest = Path::Portable;
        // The last runnable path wins, so this depends on kAllPaths being listed from narrowest to
        // widest.
        for (Path path : ChaChaBlocks::kAllPaths)
            if (ChaChaBlocks::CpuRuns(path))
                widest = path;
        EXPECT_EQ(before, widest);
    }
}

} // namespace
