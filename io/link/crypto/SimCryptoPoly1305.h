#pragma once

#include "io/link/crypto/Poly1305Avx2.h"

#include <cstddef>
#include <cstdint>

// The Poly1305 authenticator of RFC 8439 over 64-bit limbs with 128-bit products: h in two
// full 64-bit words and a small third, r in two words. The caller keeps s (the last 16
// key bytes) and hands it to Finalize. Owned by value by SimChaChaPoly; one thread at a time.
class SimCryptoPoly1305
{
public:
    SimCryptoPoly1305();
    ~SimCryptoPoly1305();

    SimCryptoPoly1305(const SimCryptoPoly1305&) = delete;
    SimCryptoPoly1305& operator=(const SimCryptoPoly1305&) = delete;

    // r from the first 16 of the 32 key bytes, clamped; clears the accumulator and the chunk.
    void Reset(const uint8_t key[32]);
    // Gathers bytes into 16-byte chunks; each full chunk is processed with the 2^128 bit.
    void Update(const uint8_t* data, size_t length);
    // Zero-fills a partly filled chunk and processes it as a full one (AEAD padding).
    void Pad();
    // Processes a partly filled chunk the Poly1305 way, adds s and writes min(length, 16) bytes.
    void Finalize(const uint8_t s[16], uint8_t* output, size_t length);
    void Clean();

private:
    // h = (h + chunk) * r mod 2^130 - 5, partly reduced, for each of `chunks` 16-byte chunks.
    void Process(const uint8_t* data, size_t chunks, uint64_t highBit);

    uint64_t m_h[3];
    uint64_t m_r[2];
    Poly1305Avx2::Powers m_powers; // r to r^4 for four chunks at once
    bool m_vector = false; // the four-chunk kernel is in use for this key
    uint8_t m_chunk[16];
    uint8_t m_chunkLength;
};
