#pragma once

#include "io/link/crypto/SimCrypto.h"

// The ChaCha stream cipher with any round count, 32- or 16-byte keys (shorter keys zero-padded)
// and 12- or 8-byte nonces; no tag. Words 12 and 13 of the input block count on as one 64-bit
// block counter, also with a 12-byte nonce, where the carry runs into the first nonce word.
// With the restore flag every call starts from the input block and keystream position of the
// last SetIV. One thread at a time; the owner deletes it.
class SimChaCha : public SimCrypto
{
public:
    explicit SimChaCha(uint8_t rounds = 20);
    ~SimChaCha() override;

    size_t KeySize() const override { return 32; }
    // Any length; always true.
    bool SetKey(const uint8_t* key, size_t length) override;
    void Encrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore) override;
    void Decrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore) override;
    void Clear() override;
    size_t IVSize() const override { return 12; }
    size_t TagLen() const override { return 16; }
    // 12 bytes (32-bit counter) or 8 bytes (64-bit counter); the counter starts at 0. Any
    // other length answers false and keeps the input block; the snapshot is taken in all cases.
    bool SetIV(const uint8_t* iv, size_t length) override;
    void AddAuthData(const uint8_t*, size_t) override { }
    void ComputeTag(uint8_t*, size_t) override { }
    bool CheckTag(const uint8_t*, size_t) override { return false; }

    // 4 or 8 little-endian counter bytes into the input block from word 12 on.
    bool setCounter(const uint8_t* counter, size_t length);
    // The block of the current input block (block 0 of a fresh IV); the counter goes to 1.
    void KeystreamBlock(uint32_t output[16]);

    // The ChaCha block function: rounds / 2 double rounds on a copy of input, then input added.
    static void HashCore(uint32_t output[16], const uint32_t input[16], uint8_t rounds);
    static void QuarterRound(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d)
    {
        a += b;
        d = RotateLeft(d ^ a, 16);
        c += d;
        b = RotateLeft(b ^ c, 12);
        a += b;
        d = RotateLeft(d ^ a, 8);
        c += d;
        b = RotateLeft(b ^ c, 7);
    }

private:
    static uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
    void NextBlock();

    uint8_t m_block[64]; // keystream block
    uint32_t m_input[16]; // constants, key, counter and nonce
    uint32_t m_snapshot[16];
    uint8_t m_rounds;
    uint8_t m_position; // next unused byte of m_block; 64 when none is left
    uint8_t m_snapshotPosition;
};
