#pragma once

#include "io/link/crypto/SimChaCha.h"
#include "io/link/crypto/SimCryptoPoly1305.h"

// ChaCha20-Poly1305 of RFC 8439 (12-byte nonces; 8-byte nonces run the same construction with
// a 64-bit counter), link cipher type 3. With the restore flag every call restarts the inner
// cipher from the snapshot of its last SetIV and the authenticator is not fed.
//
// SetIV refuses the link's 16-byte built-in IV. So that the link's stream is still fixed, the
// inner cipher starts out with the link's nonce and counter (LinkCipherDefaults.h): after a
// refused IV the snapshot holds them, exactly as after SetIV with that 12-byte nonce.
// One thread at a time; the owner deletes it.
class SimChaChaPoly : public SimCrypto
{
public:
    SimChaChaPoly();
    ~SimChaChaPoly() override;

    size_t KeySize() const override { return 32; }
    bool SetKey(const uint8_t* key, size_t length) override;
    void Encrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore) override;
    void Decrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore) override;
    void Clear() override;
    size_t IVSize() const override { return 12; }
    size_t TagLen() const override { return 16; }
    bool SetIV(const uint8_t* iv, size_t length) override;
    void AddAuthData(const uint8_t* data, size_t length) override;
    void ComputeTag(uint8_t* tag, size_t length) override;
    bool CheckTag(const uint8_t* tag, size_t length) override;

private:
    void PresetLinkNonce();
    void StartData();

    SimCryptoPoly1305 m_poly;
    SimChaCha m_chacha;
    uint8_t m_s[16]; // finishes the tag
    uint64_t m_authLength;
    uint64_t m_dataLength;
    bool m_dataStarted;
    uint8_t m_ivLength;
};
