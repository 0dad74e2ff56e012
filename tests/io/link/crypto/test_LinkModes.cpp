// The modes in which the link departs from the published algorithms (the restore flag, Ascon's
// associated data of length 0, short ChaCha keys, the 64-bit ChaCha counter, the link's set-up
// of each cipher type), checked against an independent reference run (cipher_reference.py).
#include "ChaChaRecord.h"
#include "KatFile.h"
#include "io/link/crypto/LinkCipher.h"
#include "io/link/crypto/LinkCipherDefaults.h"
#include "io/link/crypto/SimAcorn128.h"
#include "io/link/crypto/SimAscon128.h"
#include "io/link/crypto/SimChaChaPoly.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Returns copies of the records of one mode. The Python reference runs once, on the first call,
// and the later tests filter the same parsed result.
std::vector<KatRecord> referenceRecords(const std::string& mode)
{
    static const std::vector<KatRecord> all = [] {
        const std::string command = std::string("/usr/bin/python3 ") + QORV_SOURCE_DIR
            + "/tests/io/link/crypto/cipher_reference.py";
        std::string output;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe != nullptr) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
                output.append(buffer, n);
            }
            if (pclose(pipe) != 0) {
                // Output of a run that failed may be cut short, so it is dropped whole. No records
                // are then left, and the check below reports it.
                output.clear();
            }
        }
        return ParseKatText(output);
    }();
    std::vector<KatRecord> records;
    for (const KatRecord& record : all) {
        if (record.Text("Mode") == mode) {
            records.push_back(record);
        }
    }
    // The tests loop over the result, so an empty list would otherwise pass without checking
    // anything.
    EXPECT_FALSE(records.empty()) << "the reference gave no " << mode << " records";
    return records;
}

// Runs the record's operations (E or D per message) with the restore flag set.
void expectRestoredMessages(SimCrypto& cipher, const KatRecord& record)
{
    const std::string ops = record.Text("Ops");
    const auto inputs = HexList(record.Text("In"));
    const auto outputs = HexList(record.Text("Out"));
    // Ops holds one letter per message, so the three lists must be equally long before they are
    // indexed together. These assertions leave only this helper, not the calling test.
    ASSERT_EQ(inputs.size(), ops.size());
    ASSERT_EQ(outputs.size(), ops.size());
    // All messages go through the same cipher object, in order, because state may carry over:
    // after a 3-byte message, Ascon-128 starts the next one at rate byte 3. Reordering the
    // messages or using a new object for each would change the expected output.
    for (size_t i = 0; i < ops.size(); ++i) {
        std::vector<uint8_t> out(inputs[i].size());
        if (ops[i] == 'E') {
            cipher.Encrypt(out.data(), inputs[i].data(), out.size(), 1);
        } else {
            cipher.Decrypt(out.data(), inputs[i].data(), out.size(), 1);
        }
        ASSERT_EQ(ToHex(out), ToHex(outputs[i])) << "message " << i << " (" << ops[i] << ")";
    }
}

void keyAndIV(SimCrypto& cipher, const KatRecord& record)
{
    const auto key = record.Bytes("Key");
    const auto nonce = record.Bytes("Nonce");
    // A refused key or IV keeps the cipher's earlier state, so an unchecked refusal would surface
    // later as a puzzling wrong ciphertext.
    ASSERT_TRUE(cipher.SetKey(key.data(), key.size()));
    ASSERT_TRUE(cipher.SetIV(nonce.data(), nonce.size()));
}

TEST(LinkModes, acornWithRestoreStartsEveryMessageRightAfterInitialisation)
{
    // A new cipher for each record keeps one record's state out of the next.
    for (const KatRecord& record : referenceRecords("acorn-restore")) {
        SimAcorn128 cipher;
        keyAndIV(cipher, record);
        expectRestoredMessages(cipher, record);
    }
}

TEST(LinkModes, asconWithRestoreCarriesTheRatePositionAcrossMessages)
{
    for (const KatRecord& record : referenceRecords("ascon-restore")) {
        SimAscon128 cipher;
        keyAndIV(cipher, record);
        expectRestoredMessages(cipher, record);
    }
}

TEST(LinkModes, asconTreatsAnEmptyAuthDataCallAsPresentAssociatedData)
{
    for (const KatRecord& record : referenceRecords("ascon-ad-given")) {
        const auto ad = record.Bytes("AD");
        const auto plain = record.Bytes("PT");
        const auto sealed = record.Bytes("CT");
        SimAscon128 cipher;
        keyAndIV(cipher, record);
        // In two calls, the second possibly of 0 bytes.
        cipher.AddAuthData(ad.data(), ad.size() / 2);
        // The second call takes the odd byte: 5 bytes are passed as 2 and 3, and 1 byte as 0 and
        // 1. With no associated data both calls are empty, yet the tag must still be the one for
        // data that is present.
        cipher.AddAuthData(ad.data() + ad.size() / 2, ad.size() - ad.size() / 2);
        // The record's CT is the ciphertext followed by the 16-byte tag, so the output is built in
        // the same layout.
        std::vector<uint8_t> out(plain.size() + 16);
        cipher.Encrypt(out.data(), plain.data(), plain.size(), 0);
        cipher.ComputeTag(out.data() + plain.size(), 16);
        EXPECT_EQ(ToHex(out), ToHex(sealed));

        SimAscon128 receiver;
        keyAndIV(receiver, record);
        // One call here against two for the sender: the tag must not depend on how the associated
        // data was split.
        receiver.AddAuthData(ad.data(), ad.size());
        std::vector<uint8_t> back(plain.size());
        // Only the first plain.size() bytes are ciphertext; the 16 after them go to CheckTag.
        receiver.Decrypt(back.data(), sealed.data(), plain.size(), 0);
        EXPECT_EQ(back, plain);
        EXPECT_TRUE(receiver.CheckTag(sealed.data() + plain.size(), 16));
    }
}

TEST(LinkModes, chaChaShortKeysAndCountersThatCarryIntoTheNextWord)
{
    for (const KatRecord& record : referenceRecords("chacha")) {
        const auto key = record.Bytes("Key");
        const auto nonce = record.Bytes("Nonce");
        SCOPED_TRACE("key of " + std::to_string(key.size()) + " bytes, nonce of "
            + std::to_string(nonce.size()));
        // Compared as text, so the reference has to write its hex in the same letter case as
        // ChaChaCiphertextHex.
        EXPECT_EQ(ChaChaCiphertextHex(record), record.Text("CT"));
    }
}

// The framed link's cipher set-up from its key text, step by step.
std::unique_ptr<SimCrypto> setUpLikeTheLink(int type, const std::string& keyText)
{
    auto cipher = CreateLinkCipher(type);
    const auto* text = reinterpret_cast<const uint8_t*>(keyText.data());
    const int count = static_cast<int>(keyText.size());
    uint8_t formed[32];
    SimCrypto::FormKey(text, count, formed, 32, LinkCipherDefaults::kKeyFillByte);
    // FormKey fills all 32 bytes, but the cipher takes only as many as its key size. A cipher with
    // a 16-byte key uses the first half.
    cipher->SetKey(formed, cipher->KeySize());
    cipher->AddAuthData(nullptr, 0);
    const bool ivTaken = cipher->SetIV(cipher->BuiltInIV(), SimCrypto::kBuiltInIVSize);
    // For type 3 the refusal is the expected result, and the set-up carries on: the cipher keeps
    // the link's own nonce, and the reference stream is built on that.
    EXPECT_EQ(ivTaken, type != 3) << "ChaCha20-Poly1305 refuses the 16-byte built-in IV";
    cipher->SetKey(text, static_cast<size_t>(count)); // leaves the messages unchanged
    return cipher;
}

TEST(LinkModes, theLinkSetUpOfEachCipherTypeMatchesTheDocumentedStream)
{
    for (const KatRecord& record : referenceRecords("link-setup")) {
        // A record without a number here makes stoi throw, which googletest reports as a failure
        // of this test.
        const int type = std::stoi(record.Text("CipherType"));
        SCOPED_TRACE("type " + std::to_string(type) + ", key text " + record.Text("KeyText"));
        auto cipher = setUpLikeTheLink(type, record.Text("KeyText"));
        expectRestoredMessages(*cipher, record);
    }
}

} // namespace
