/*
 * Runs one known-answer record through a fresh SimChaCha in the order key, nonce, counter,
 * message, and gives the ciphertext as hex.
 */
#include "ChaChaRecord.h"

#include "io/link/crypto/SimChaCha.h"

#include <gtest/gtest.h>

std::string ChaChaCiphertextHex(const KatRecord& record)
{
    const auto key = record.Bytes("Key");
    const auto nonce = record.Bytes("Nonce");
    SimChaCha cipher(static_cast<uint8_t>(std::stoi(record.Text("Rounds"))));
    EXPECT_TRUE(cipher.SetKey(key.data(), key.size()));
    EXPECT_TRUE(cipher.SetIV(nonce.data(), nonce.size()));
    // A record without this field starts at the position the cipher has after SetIV.
    if (record.Has("Counter")) {
        const auto counter = record.Bytes("Counter");
        EXPECT_TRUE(cipher.setCounter(counter.data(), counter.size()));
    }
    const auto plain = record.Bytes("PT");
    std::vector<uint8_t> out(plain.size());
    cipher.Encrypt(out.data(), plain.data(), plain.size(), 0);
    return ToHex(out);
}
