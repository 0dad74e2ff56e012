#pragma once

#include "io/link/crypto/SimCrypto.h"

// Ascon-128 (version 1.2: 128-bit key, 64-bit rate, 12 initial and final rounds, 6 intermediate
// rounds), link cipher type 2. With the restore flag every message starts from the state right
// after initialisation, but at the rate byte where the previous message of the object ended.
// Associated data: any AddAuthData call after SetIV, even of 0 bytes, closes the associated data
// with a padding block. One thread at a time; the owner deletes it.
class SimAscon128 : public SimCrypto
{
public:
    SimAscon128();
    ~SimAscon128() override;

    size_t KeySize() const override { return 16; }
    bool SetKey(const uint8_t* key, size_t length) override;
    void Encrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore) override;
    void Decrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore) override;
    void Clear() override;
    size_t IVSize() const override { return 16; }
    size_t TagLen() const override { return 16; }
    bool SetIV(const uint8_t* iv, size_t length) override;
    void AddAuthData(const uint8_t* data, size_t length) override;
    void ComputeTag(uint8_t* tag, size_t length) override;
    bool CheckTag(const uint8_t* tag, size_t length) override;

    // Closes the associated-data phase (padding when some was fed, then domain separation).
    void EndAuth();

private:
    enum Mode : uint8_t { kMessage = 0, kStarted = 1, kAuthData = 2 };

    void StartMessage(uint8_t restore);
    void Process(uint8_t* output, const uint8_t* input, size_t length, bool decipher);
    // The position moves down one rate byte; after byte 0 the 6-round permutation runs.
    void Advance();
    void XorRateByte(uint8_t value) { m_s[0] ^= uint64_t(value) << (8 * m_position); }
    uint8_t RateByte() const { return uint8_t(m_s[0] >> (8 * m_position)); }

    uint64_t m_key[2];
    uint64_t m_s[5];
    uint64_t m_snapshotKey[2]; // key and state as they stood at the end of the last SetIV
    uint64_t m_snapshotS[5];
    uint8_t m_position; // 7 is the first byte of S0 in big-endian order, 0 its last
    uint8_t m_mode;
};

// The Ascon permutation: the last `rounds` of its 12 rounds over the five state words.
void asconPermute(uint64_t s[5], int rounds);
