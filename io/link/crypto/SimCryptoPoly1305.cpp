#include "io/link/crypto/SimCryptoPoly1305.h"

#include "io/link/crypto/CipherBytes.h"
#include "io/link/crypto/SimCrypto.h"

#include <algorithm>

namespace {

using u128 = unsigned __int128;

constexpr uint64_t kFullChunkBit = 1; // 2^128: bit 0 of the top word

uint64_t LoadLE64(const uint8_t* p)
{
    return uint64_t(CipherBytes::LoadLE32(p)) | uint64_t(CipherBytes::LoadLE32(p + 4)) << 32;
}

void StoreLE64(uint8_t* p, uint64_t v)
{
    CipherBytes::StoreLE32(p, uint32_t(v));
    CipherBytes::StoreLE32(p + 4, uint32_t(v >> 32));
}

// h * r, partly reduced (the third word stays small); r is clamped, s1 = r1 + r1 / 4.
inline void MultiplyByR(
    uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t r0, uint64_t r1, uint64_t s1)
{
    const u128 d0 = u128(h0) * r0 + u128(h1) * s1;
    u128 d1 = u128(h0) * r1 + u128(h1) * r0 + h2 * s1;
    h2 = h2 * r0;
    h0 = uint64_t(d0);
    d1 += uint64_t(d0 >> 64);
    h1 = uint64_t(d1);
    h2 += uint64_t(d1 >> 64);
    // What lies above 2^130 comes back times 5.
    const uint64_t c = (h2 >> 2) + (h2 & ~uint64_t(3));
    h2 &= 3;
    h0 += c;
    const uint64_t carry0 = h0 < c;
    h1 += carry0;
    h2 += h1 < carry0;
}

// h below 2^131 to h modulo 2^130 - 5, as five 26-bit limbs.
void FullyReducedLimbs(uint64_t h0, uint64_t h1, uint64_t h2, uint32_t limbs[5])
{
    const uint64_t c = (h2 >> 2) * 5;
    h2 &= 3;
    h0 += c;
    const uint64_t carry0 = h0 < c;
    h1 += carry0;
    h2 += h1 < carry0;
    // Subtract p once when h >= p.
    u128 t = u128(h0) + 5;
    const uint64_t g0 = uint64_t(t);
    t = u128(h1) + uint64_t(t >> 64);
    const uint64_t g1 = uint64_t(t);
    const uint64_t g2 = h2 + uint64_t(t >> 64);
    if (g2 >> 2) {
        h0 = g0;
        h1 = g1;
        h2 = g2 & 3;
    }
    constexpr uint64_t kMask26 = 0x3FFFFFF;
    limbs[0] = uint32_t(h0 & kMask26);
    limbs[1] = uint32_t((h0 >> 26) & kMask26);
    limbs[2] = uint32_t(((h0 >> 52) | (h1 << 12)) & kMask26);
    limbs[3] = uint32_t((h1 >> 14) & kMask26);
    limbs[4] = uint32_t((h1 >> 40) | (h2 << 24));
}

} // namespace

SimCryptoPoly1305::SimCryptoPoly1305()
    : m_h {}
    , m_r {}
    , m_powers {}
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
    m_r[0] = LoadLE64(key) & 0x0FFFFFFC0FFFFFFF;
    m_r[1] = LoadLE64(key + 8) & 0x0FFFFFFC0FFFFFFC;
    std::fill(m_h, m_h + 3, 0);
    m_vector = Poly1305Avx2::Usable();
    if (m_vector) {
        // r to r^4; the key's r is the same in both forms. (Only a public function of the key,
        // made once per message key.)
        const uint64_t s1 = m_r[1] + (m_r[1] >> 2);
        uint64_t p0 = m_r[0], p1 = m_r[1], p2 = 0;
        FullyReducedLimbs(p0, p1, p2, m_powers.limbs[0]);
        for (int k = 1; k < 4; ++k) {
            MultiplyByR(p0, p1, p2, m_r[0], m_r[1], s1);
            FullyReducedLimbs(p0, p1, p2, m_powers.limbs[k]);
        }
    }
    SimCrypto::CleanSecure(m_chunk, sizeof(m_chunk));
    m_chunkLength = 0;
}

void SimCryptoPoly1305::Process(const uint8_t* data, size_t chunks, uint64_t highBit)
{
    // Long runs of full chunks four at a time; what is left one at a time.
    if (m_vector && highBit == kFullChunkBit && chunks >= 8) {
        const size_t groups = chunks / 4;
        Poly1305Avx2::Absorb(m_h, data, groups, m_powers);
        data += 64 * groups;
        chunks -= 4 * groups;
    }
    const uint64_t r0 = m_r[0], r1 = m_r[1];
    // r1 is a multiple of 4 (clamped), so r1 * 2^128 = (r1 / 4) * 2^130 = 5 * r1 / 4 mod p.
    const uint64_t s1 = r1 + (r1 >> 2);
    uint64_t h0 = m_h[0], h1 = m_h[1], h2 = m_h[2];
    for (; chunks > 0; --chunks, data += 16) {
        // h += chunk
        const u128 d0 = u128(h0) + LoadLE64(data);
        h0 = uint64_t(d0);
        const u128 d1 = u128(h1) + uint64_t(d0 >> 64) + LoadLE64(data + 8);
        h1 = uint64_t(d1);
        h2 += uint64_t(d1 >> 64) + highBit;
        // h *= r, partly reduced: h2 stays small, so h2 * s1 and h2 * r0 fit 64 bits.
        MultiplyByR(h0, h1, h2, r0, r1, s1);
    }
    m_h[0] = h0;
    m_h[1] = h1;
    m_h[2] = h2;
}

void SimCryptoPoly1305::Update(const uint8_t* data, size_t length)
{
    if (data == nullptr) {
        return;
    }
    while (length > 0) {
        if (m_chunkLength == 0 && length >= 16) {
            const size_t chunks = length / 16; // whole chunks straight from the caller's buffer
            Process(data, chunks, kFullChunkBit);
            data += 16 * chunks;
            length -= 16 * chunks;
            continue;
        }
        const size_t n = std::min(length, size_t(16 - m_chunkLength));
        std::copy(data, data + n, m_chunk + m_chunkLength);
        m_chunkLength = static_cast<uint8_t>(m_chunkLength + n);
        data += n;
        length -= n;
        if (m_chunkLength == 16) {
            Process(m_chunk, 1, kFullChunkBit);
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
    Process(m_chunk, 1, kFullChunkBit);
    m_chunkLength = 0;
}

void SimCryptoPoly1305::Finalize(const uint8_t s[16], uint8_t* output, size_t length)
{
    if (m_chunkLength > 0) {
        m_chunk[m_chunkLength] = 1; // the final short chunk carries its own end marker
        std::fill(m_chunk + m_chunkLength + 1, m_chunk + 16, 0);
        Process(m_chunk, 1, 0);
        m_chunkLength = 0;
    }
    const uint64_t h0 = m_h[0], h1 = m_h[1], h2 = m_h[2];
    // h is below 2p here: subtract p (add 5, drop 2^130) when h + 5 reaches 2^130, without a
    // branch on h.
    u128 t = u128(h0) + 5;
    const uint64_t g0 = uint64_t(t);
    t = u128(h1) + uint64_t(t >> 64);
    const uint64_t g1 = uint64_t(t);
    const uint64_t g2 = h2 + uint64_t(t >> 64);
    const uint64_t useG = uint64_t(0) - (g2 >> 2);
    const uint64_t w0 = (h0 & ~useG) | (g0 & useG);
    const uint64_t w1 = (h1 & ~useG) | (g1 & useG);

    // h mod 2^128, plus s.
    const u128 sum0 = u128(w0) + LoadLE64(s);
    const uint64_t sum1 = w1 + LoadLE64(s + 8) + uint64_t(sum0 >> 64);
    uint8_t tag[16];
    StoreLE64(tag, uint64_t(sum0));
    StoreLE64(tag + 8, sum1);
    for (size_t i = 0; output != nullptr && i < length && i < 16; ++i) {
        output[i] = tag[i];
    }
    SimCrypto::CleanSecure(tag, sizeof(tag));
}

void SimCryptoPoly1305::Clean()
{
    SimCrypto::CleanSecure(m_h, sizeof(m_h));
    SimCrypto::CleanSecure(m_r, sizeof(m_r));
    SimCrypto::CleanSecure(&m_powers, sizeof(m_powers));
    m_vector = false;
    SimCrypto::CleanSecure(m_chunk, sizeof(m_chunk));
    m_chunkLength = 0;
}
