#include "io/link/crypto/SimCryptoPoly1305.h"

#include "io/link/crypto/CipherBytes.h"
#include "io/link/crypto/SimCrypto.h"

#include <algorithm>

namespace {

constexpr uint32_t kLimb = 0x3FFFFFF; // 26 bits
constexpr uint32_t kFullChunkBit = 1u << 24; // 2^128 in the top limb

} // namespace

SimCryptoPoly1305::SimCryptoPoly1305()
    : m_h {}
    , m_r {}
    , m_chunk {}
    , m_chunkLength(0)
{
}

SimCryptoPoly1305::~SimCryptoPoly1305()
{
    Clean();
}

void SimCryptoPoly1305::Reset(const uint8_t key[32])
{
    // Clamping: the top four bits of r's bytes 3, 7, 11, 15 and the low two of 4, 8, 12 clear.
    m_r[0] = CipherBytes::LoadLE32(key + 0) & 0x3FFFFFF;
    m_r[1] = (CipherBytes::LoadLE32(key + 3) >> 2) & 0x3FFFF03;
    m_r[2] = (CipherBytes::LoadLE32(key + 6) >> 4) & 0x3FFC0FF;
    m_r[3] = (CipherBytes::LoadLE32(key + 9) >> 6) & 0x3F03FFF;
    m_r[4] = (CipherBytes::LoadLE32(key + 12) >> 8) & 0x00FFFFF;
    std::fill(m_h, m_h + 5, 0);
    SimCrypto::CleanSecure(m_chunk, sizeof(m_chunk));
    m_chunkLength = 0;
}

void SimCryptoPoly1305::Process(const uint8_t chunk[16], uint32_t highBit)
{
    const uint64_t r0 = m_r[0], r1 = m_r[1], r2 = m_r[2], r3 = m_r[3], r4 = m_r[4];
    const uint64_t s1 = r1 * 5, s2 = r2 * 5, s3 = r3 * 5, s4 = r4 * 5;
    const uint64_t h0 = m_h[0] + (CipherBytes::LoadLE32(chunk + 0) & kLimb);
    const uint64_t h1 = m_h[1] + ((CipherBytes::LoadLE32(chunk + 3) >> 2) & kLimb);
    const uint64_t h2 = m_h[2] + ((CipherBytes::LoadLE32(chunk + 6) >> 4) & kLimb);
    const uint64_t h3 = m_h[3] + ((CipherBytes::LoadLE32(chunk + 9) >> 6) & kLimb);
    const uint64_t h4 = m_h[4] + ((CipherBytes::LoadLE32(chunk + 12) >> 8) | highBit);

    // 2^130 = 5 modulo p, so the products that land above limb 4 fold back times 5.
    uint64_t d0 = h0 * r0 + h1 * s4 + h2 * s3 + h3 * s2 + h4 * s1;
    uint64_t d1 = h0 * r1 + h1 * r0 + h2 * s4 + h3 * s3 + h4 * s2;
    uint64_t d2 = h0 * r2 + h1 * r1 + h2 * r0 + h3 * s4 + h4 * s3;
    uint64_t d3 = h0 * r3 + h1 * r2 + h2 * r1 + h3 * r0 + h4 * s4;
    uint64_t d4 = h0 * r4 + h1 * r3 + h2 * r2 + h3 * r1 + h4 * r0;

    d1 += d0 >> 26;
    d2 += d1 >> 26;
    d3 += d2 >> 26;
    d4 += d3 >> 26;
    uint64_t carry = d4 >> 26;
    uint64_t low = (d0 & kLimb) + carry * 5;
    m_h[0] = static_cast<uint32_t>(low & kLimb);
    m_h[1] = static_cast<uint32_t>((d1 & kLimb) + (low >> 26));
    m_h[2] = static_cast<uint32_t>(d2 & kLimb);
    m_h[3] = static_cast<uint32_t>(d3 & kLimb);
    m_h[4] = static_cast<uint32_t>(d4 & kLimb);
}

void SimCryptoPoly1305::Update(const uint8_t* data, size_t length)
{
    if (data == nullptr) {
        return;
    }
    while (length > 0) {
        if (m_chunkLength == 0 && length >= 16) {
            Process(data, kFullChunkBit); // whole chunks straight from the caller's buffer
            data += 16;
            length -= 16;
            continue;
        }
        const size_t n = std::min(length, size_t(16 - m_chunkLength));
        std::copy(data, data + n, m_chunk + m_chunkLength);
        m_chunkLength = static_cast<uint8_t>(m_chunkLength + n);
        data += n;
        length -= n;
        if (m_chunkLength == 16) {
            Process(m_chunk, kFullChunkBit);
            m_chunkLength = 0;
        }
    }
}

void SimCryptoPoly1305::Pad()
{
    if (m_chunkLength == 0) {
        return;
    }
    std::fill(m_chunk + m_chunkLength, m_chunk + 16, 0);
    Process(m_chunk, kFullChunkBit);
    m_chunkLength = 0;
}

void SimCryptoPoly1305::Finalize(const uint8_t s[16], uint8_t* output, size_t length)
{
    if (m_chunkLength > 0) {
        m_chunk[m_chunkLength] = 1; // the final short chunk carries its own end marker
        std::fill(m_chunk + m_chunkLength + 1, m_chunk + 16, 0);
        Process(m_chunk, 0);
        m_chunkLength = 0;
    }
    uint32_t h0 = m_h[0], h1 = m_h[1], h2 = m_h[2], h3 = m_h[3], h4 = m_h[4];
    // Full carry, then subtract p = 2^130 - 5 when h >= p, without a branch on h.
    uint32_t c = h1 >> 26;
    h1 &= kLimb;
    h2 += c;
    c = h2 >> 26;
    h2 &= kLimb;
    h3 += c;
    c = h3 >> 26;
    h3 &= kLimb;
    h4 += c;
    c = h4 >> 26;
    h4 &= kLimb;
    h0 += c * 5;
    c = h0 >> 26;
    h0 &= kLimb;
    h1 += c;

    uint32_t g0 = h0 + 5;
    c = g0 >> 26;
    g0 &= kLimb;
    uint32_t g1 = h1 + c;
    c = g1 >> 26;
    g1 &= kLimb;
    uint32_t g2 = h2 + c;
    c = g2 >> 26;
    g2 &= kLimb;
    uint32_t g3 = h3 + c;
    c = g3 >> 26;
    g3 &= kLimb;
    const uint32_t g4 = h4 + c - (1u << 26);
    const uint32_t useG = (g4 >> 31) - 1; // all ones when h + 5 reached 2^130, i.e. h >= p
    h0 = (h0 & ~useG) | (g0 & useG);
    h1 = (h1 & ~useG) | (g1 & useG);
    h2 = (h2 & ~useG) | (g2 & useG);
    h3 = (h3 & ~useG) | (g3 & useG);
    h4 = (h4 & ~useG) | (g4 & useG);

    // h mod 2^128 as four 32-bit words, plus s.
    const uint32_t w[4] = { h0 | (h1 << 26), (h1 >> 6) | (h2 << 20), (h2 >> 12) | (h3 << 14),
        (h3 >> 18) | (h4 << 8) };
    uint8_t tag[16];
    uint64_t sum = 0;
    for (int i = 0; i < 4; ++i) {
        sum += uint64_t(w[i]) + CipherBytes::LoadLE32(s + 4 * i);
        CipherBytes::StoreLE32(tag + 4 * i, static_cast<uint32_t>(sum));
        sum >>= 32;
    }
    for (size_t i = 0; output != nullptr && i < length && i < 16; ++i) {
        output[i] = tag[i];
    }
    SimCrypto::CleanSecure(tag, sizeof(tag));
}

void SimCryptoPoly1305::Clean()
{
    SimCrypto::CleanSecure(m_h, sizeof(m_h));
    SimCrypto::CleanSecure(m_r, sizeof(m_r));
    SimCrypto::CleanSecure(m_chunk, sizeof(m_chunk));
    m_chunkLength = 0;
}
