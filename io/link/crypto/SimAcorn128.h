#pragma once

#include "io/link/crypto/SimCrypto.h"

// ACORN-128 state: the stored key, the 293-bit state as its seven shift registers and the
// associated-data-done flag. Register i holds its bits in state order, its first (lowest)
// state position in bit 0; the register lengths are 61, 46, 47, 39, 37, 59 and 4 bits.
struct Acorn128State
{
    uint32_t k[4];
    uint64_t s[7];
    bool authDone;
};

// ACORN step functions over Acorn128State. ca and cb are the control masks of the standard (one
// bit per step, all ones or all zeros); each returns the keystream-combined output bits.
uint32_t acornEncrypt32(Acorn128State& state, uint32_t input, uint32_t ca, uint32_t cb);
uint8_t acornEncrypt8(Acorn128State& state, uint8_t input, uint8_t ca, uint8_t cb);
// The standard's 256-step padding (a 1 bit, then zeros; ca set for the first 128 steps).
void acornPad(Acorn128State& state, uint32_t cb);

// ACORN-128 (the final CAESAR version: 1792 initialisation and 768 finalisation steps), link
// cipher type 1. With the restore flag each message starts from the state right after the
// initialisation, without associated data and without the padding that follows it.
// One thread at a time; the owner deletes it.
class SimAcorn128 : public SimCrypto
{
public:
    SimAcorn128();
    ~SimAcorn128() override;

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

private:
    // Closes the associated data (padding with cb = 1) unless that is done, then restores.
    void StartMessage(uint8_t restore);
    // The message phase; decipher runs the step with cb inverted (see the .cpp).
    void Process(uint8_t* output, const uint8_t* input, size_t length, bool decipher);

    Acorn128State m_state;
    Acorn128State m_snapshot; // as it stood at the end of the last SetIV
};
