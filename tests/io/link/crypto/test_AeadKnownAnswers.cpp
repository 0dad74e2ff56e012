// Published known-answer vectors of the authenticated ciphers, run through the cipher interface
// the way a standard user runs them: key, IV, associated data, message, tag (restore flag 0).
#include "KatFile.h"
#include "io/link/crypto/SimAcorn128.h"
#include "io/link/crypto/SimAscon128.h"
#include "io/link/crypto/SimChaChaPoly.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One cipher under test with its vector file. make builds a new object for each run, because
// running a message changes the cipher's state.
struct AeadKatCase
{
    const char* name;
    const char* file;
    std::function<std::unique_ptr<SimCrypto>()> make;
};

// GoogleTest prints parameters with this operator; without it a failure would show the raw bytes
// of the struct.
std::ostream& operator<<(std::ostream& out, const AeadKatCase& c)
{
    return out << c.name;
}

// The AEAD records of a file (files of mixed vectors mark them with Kind = aead).
std::vector<KatRecord> aeadRecords(const char* file)
{
    std::vector<KatRecord> records;
    for (const KatRecord& record : LoadKatFile(file)) {
        // Has must be asked first, since Text throws for an absent name. Records without a Kind
        // count as AEAD records.
        if (!record.Has("Kind") || record.Text("Kind") == "aead") {
            records.push_back(record);
        }
    }
    return records;
}

// Labels a failure with the record's Count or, failing that, its Section; a record with neither
// throws.
std::string traceOf(const KatRecord& record)
{
    return record.Has("Count") ? "Count = " + record.Text("Count")
                               : "Section " + record.Text("Section");
}

class AeadKnownAnswers : public testing::TestWithParam<AeadKatCase>
{
protected:
    // Returns a cipher that has taken key, nonce and associated data in that order and is ready
    // for the message. The associated data must be in before the first Encrypt or Decrypt.
    std::unique_ptr<SimCrypto> Started(const KatRecord& record)
    {
        auto cipher = GetParam().make();
        const auto key = record.Bytes("Key");
        const auto nonce = record.Bytes("Nonce");
        EXPECT_TRUE(cipher->SetKey(key.data(), key.size()));
        EXPECT_TRUE(cipher->SetIV(nonce.data(), nonce.size()));
        // Associated data of length 0 is not fed: an empty call is a present-but-empty block to
        // Ascon-128 (tested apart against the reference).
        const auto ad = record.Bytes("AD");
        if (!ad.empty()) {
            cipher->AddAuthData(ad.data(), ad.size());
        }
        return cipher;
    }
};

TEST_P(AeadKnownAnswers, encryptGivesTheCiphertextAndTag)
{
    for (const KatRecord& record : aeadRecords(GetParam().file)) {
        SCOPED_TRACE(traceOf(record));
        const auto plain = record.Bytes("PT");
        const auto expected = record.Bytes("CT");
        auto cipher = Started(record);
        // The files' CT is the ciphertext followed by the 16-byte tag. The output is laid out the
        // same way, so one comparison covers both, and an empty message leaves just the tag.
        std::vector<uint8_t> out(plain.size() + 16);
        cipher->Encrypt(out.data(), plain.data(), plain.size(), 0);
        cipher->ComputeTag(out.data() + plain.size(), 16);
        ASSERT_EQ(ToHex(out), ToHex(expected));
    }
}

TEST_P(AeadKnownAnswers, streamedInPiecesGivesTheSameAsInOneCall)
{
    for (const KatRecord& record : aeadRecords(GetParam().file)) {
        SCOPED_TRACE(traceOf(record));
        auto plain = record.Bytes("PT");
        const auto expected = record.Bytes("CT");
        auto cipher = Started(record);
        // In place, in pieces of 1, 2, 3, ... bytes.
        for (size_t at = 0, piece = 1; at < plain.size(); at += piece, ++piece) {
            // A 20-byte message is cut at 0, 1, 3, 6, 10 and 15; the last piece would be 6 bytes
            // but only 5 are left. Such uneven cuts make the cipher carry a partly used block from
            // call to call.
            const size_t n = std::min(piece, plain.size() - at);
            cipher->Encrypt(plain.data() + at, plain.data() + at, n, 0);
        }
        // Growing the buffer before the loop would encipher the tag's space as well. The resize
        // may also move the storage, so the tag's address is taken afterwards.
        plain.resize(plain.size() + 16);
        cipher->ComputeTag(plain.data() + plain.size() - 16, 16);
        ASSERT_EQ(ToHex(plain), ToHex(expected));
    }
}

TEST_P(AeadKnownAnswers, decryptRestoresThePlaintextAndAcceptsOnlyTheRightTag)
{
    for (const KatRecord& record : aeadRecords(GetParam().file)) {
        SCOPED_TRACE(traceOf(record));
        const auto plain = record.Bytes("PT");
        auto sealed = record.Bytes("CT");
        const size_t n = sealed.size() - 16;
        std::vector<uint8_t> out(n);

        auto cipher = Started(record);
        cipher->Decrypt(out.data(), sealed.data(), n, 0);
        ASSERT_EQ(ToHex(out), ToHex(plain));
        // Decrypt has already written the plaintext by now; only this answer tells whether it is
        // genuine.
        ASSERT_TRUE(cipher->CheckTag(sealed.data() + n, 16));

        sealed[n + 15] ^= 1; // the last tag bit
        // The first cipher has finished its message, so the altered tag needs a newly started one.
        // A single flipped bit in the last byte shows that the comparison reaches the end of the
        // tag.
        auto again = Started(record);
        again->Decrypt(out.data(), sealed.data(), n, 0);
        ASSERT_FALSE(again->CheckTag(sealed.data() + n, 16));
    }
}

TEST_P(AeadKnownAnswers, checkTagRefusesLengthsZeroAndAbove16)
{
    const KatRecord record = aeadRecords(GetParam().file).front();
    const auto sealed = record.Bytes("CT");
    const size_t n = sealed.size() - 16;
    // The correct tag fills the first 16 bytes, so a refusal is due to the length alone, and
    // reading 17 bytes stays inside the buffer.
    std::vector<uint8_t> tag(17, 0);
    std::copy(sealed.begin() + n, sealed.end(), tag.begin());
    // The extra byte keeps the pointer valid when the record's message is empty.
    std::vector<uint8_t> out(n + 1);

    for (size_t length : { size_t(0), size_t(17) }) {
        auto cipher = Started(record);
        cipher->Decrypt(out.data(), sealed.data(), n, 0);
        EXPECT_FALSE(cipher->CheckTag(tag.data(), length)) << "length " << length;
    }
    auto cipher = Started(record);
    cipher->Decrypt(out.data(), sealed.data(), n, 0);
    EXPECT_TRUE(cipher->CheckTag(tag.data(), 4)); // a shortened tag compares its first bytes
}

// The last lambda makes the cipher's name part of the test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ciphers, AeadKnownAnswers,
    testing::Values(AeadKatCase { "Acorn128", "acorn128v3_kat.txt",
                        [] { return std::make_unique<SimAcorn128>(); } },
        AeadKatCase {
            "Ascon128", "ascon128v12_kat.txt", [] { return std::make_unique<SimAscon128>(); } },
        AeadKatCase { "ChaChaPoly", "rfc8439_vectors.txt",
            [] { return std::make_unique<SimChaChaPoly>(); } }),
    [](const testing::TestParamInfo<AeadKatCase>& info) { return info.param.name; });

} // namespace
