#include "io/link/crypto/SimAcorn128.h"

#include "io/link/crypto/CipherBytes.h"

namespace {

constexpr uint32_t kAllOnes = 0xFFFFFFFFu;

uint64_t majority(uint64_t x, uint64_t y, uint64_t z)
{
    return (x & y) ^ (x & z) ^ (y & z);
}
uint64_t choose(uint64_t x, uint64_t y, uint64_t z)
{
    return (x & y) ^ (~x & z);
}

// N state-update steps at once. Within 32 steps no tap reads a bit that an earlier step of the
// same batch has written, so every tap is a slice of the registers as they stand; "post" values
// are state positions 61, 107, 154, 193 and 230 after the step's linear updates, which are also
// the bits entering the register below.
template <int N> uint64_t acornSteps(Acorn128State& state, uint64_t input, uint64_t ca, uint64_t cb)
{
    static_assert(N == 8 || N == 32);
    constexpr uint64_t mask = (uint64_t(1) << N) - 1;
    uint64_t* r = state.s;
    const auto at = [mask](uint64_t reg, int offset) { return (reg >> offset) & mask; };

    const uint64_t s0 = at(r[0], 0), s12 = at(r[0], 12), s23 = at(r[0], 23);
    const uint64_t s66 = at(r[1], 5), s111 = at(r[2], 4), s160 = at(r[3], 6);
    const uint64_t s196 = at(r[4], 3), s235 = at(r[5], 5), s244 = at(r[5], 14);
    const uint64_t post61 = at(r[1], 0) ^ s23 ^ s0;
    const uint64_t post107 = at(r[2], 0) ^ s66 ^ at(r[1], 0);
    const uint64_t post154 = at(r[3], 0) ^ s111 ^ at(r[2], 0);
    const uint64_t post193 = at(r[4], 0) ^ s160 ^ at(r[3], 0);
    const uint64_t post230 = at(r[5], 0) ^ s196 ^ at(r[4], 0);

    const uint64_t ks
        = s12 ^ post154 ^ majority(s235, post61, post193) ^ choose(post230, s111, s66);
    const uint64_t feedback
        = s0 ^ (~post107 & mask) ^ majority(s244, s23, s160) ^ (ca & s196) ^ (cb & ks);
    const uint64_t entering = (feedback ^ input) & mask; // into state position 292, step by step
    // Position 289 sees the 4-bit register first, then the bits that entered at 292.
    const uint64_t s289 = (r[6] | (entering << 4)) & mask;
    const uint64_t post289 = s289 ^ s235 ^ at(r[5], 0);

    r[0] = (r[0] >> N) | (post61 << (61 - N));
    r[1] = (r[1] >> N) | (post107 << (46 - N));
    r[2] = (r[2] >> N) | (post154 << (47 - N));
    r[3] = (r[3] >> N) | (post193 << (39 - N));
    r[4] = (r[4] >> N) | (post230 << (37 - N));
    r[5] = (r[5] >> N) | (post289 << (59 - N));
    r[6] = (entering >> (N - 4)) & 0xF;
    return (ks ^ input) & mask;
}

} // namespace

uint32_t acornEncrypt32(Acorn128State& state, uint32_t input, uint32_t ca, uint32_t cb)
{
    return static_cast<uint32_t>(acornSteps<32>(state, input, ca, cb));
}

uint8_t acornEncrypt8(Acorn128State& state, uint8_t input, uint8_t ca, uint8_t cb)
{
    return static_cast<uint8_t>(acornSteps<8>(state, input, ca, cb));
}

void acornPad(Acorn128State& state, uint32_t cb)
{
    acornEncrypt32(state, 1, kAllOnes, cb);
    for (int word = 1; word < 4; ++word) {
        acornEncrypt32(state, 0, kAllOnes, cb);
    }
    for (int word = 4; word < 8; ++word) {
        acornEncrypt32(state, 0, 0, cb);
    }
}

SimAcorn128::SimAcorn128()
    : m_state {}
    , m_snapshot {}
{
}

SimAcorn128::~SimAcorn128()
{
    Clear();
}

bool SimAcorn128::SetKey(const uint8_t* key, size_t length)
{
    if (key == nullptr || length != KeySize()) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        m_state.k[i] = CipherBytes::LoadLE32(key + 4 * i);
    }
    return true;
}

bool SimAcorn128::SetIV(const uint8_t* iv, size_t length)
{
    if (iv == nullptr || length != IVSize()) {
        return false;
    }
    uint32_t ivWords[4];
    for (int i = 0; i < 4; ++i) {
        ivWords[i] = CipherBytes::LoadLE32(iv + 4 * i);
    }
    for (uint64_t& reg : m_state.s) {
        reg = 0;
    }
    m_state.authDone = false;
    // 1792 steps: key, IV, then the key again and again with its very first bit inverted once.
    for (uint32_t word : m_state.k) {
        acornEncrypt32(m_state, word, kAllOnes, kAllOnes);
    }
    for (uint32_t word : ivWords) {
        acornEncrypt32(m_state, word, kAllOnes, kAllOnes);
    }
    acornEncrypt32(m_state, m_state.k[0] ^ 1u, kAllOnes, kAllOnes);
    for (int word = 9; word < 56; ++word) {
        acornEncrypt32(m_state, m_state.k[(word - 8) % 4], kAllOnes, kAllOnes);
    }
    m_snapshot = m_state;
    CleanSecure(ivWords, sizeof(ivWords));
    return true;
}

void SimAcorn128::AddAuthData(const uint8_t* data, size_t length)
{
    if (m_state.authDone || data == nullptr) {
        return;
    }
    size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        acornEncrypt32(m_state, CipherBytes::LoadLE32(data + i), kAllOnes, kAllOnes);
    }
    for (; i < length; ++i) {
        acornEncrypt8(m_state, data[i], 0xFF, 0xFF);
    }
}

void SimAcorn128::StartMessage(uint8_t restore)
{
    if (!m_state.authDone) {
        acornPad(m_state, kAllOnes);
        m_state.authDone = true;
    }
    if (restore != 0) {
        m_state = m_snapshot; // its flag is clear: the padding just run is undone as well
    }
}

void SimAcorn128::Process(uint8_t* output, const uint8_t* input, size_t length, bool decipher)
{
    // Deciphering with cb set feeds keystream XOR ciphertext, which is the plaintext, back into
    // the state: the same update as enciphering that plaintext with cb clear.
    const uint32_t cb = decipher ? kAllOnes : 0;
    size_t i = 0;
    for (; i + 4 <= length; i += 4) {
        const uint32_t word
            = acornEncrypt32(m_state, CipherBytes::LoadLE32(input + i), kAllOnes, cb);
        CipherBytes::StoreLE32(output + i, word);
    }
    for (; i < length; ++i) {
        output[i] = acornEncrypt8(m_state, input[i], 0xFF, static_cast<uint8_t>(cb));
    }
}

void SimAcorn128::Encrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore)
{
    StartMessage(restore);
    Process(output, input, length, false);
}

void SimAcorn128::Decrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore)
{
    StartMessage(restore);
    Process(output, input, length, true);
}

void SimAcorn128::ComputeTag(uint8_t* tag, size_t length)
{
    if (!m_state.authDone) {
        acornPad(m_state, kAllOnes);
        m_state.authDone = true;
    }
    acornPad(m_state, 0);
    uint8_t block[16];
    for (int word = 0; word < 24; ++word) { // 768 finalisation steps
        const uint32_t out = acornEncrypt32(m_state, 0, kAllOnes, kAllOnes);
        if (word >= 20) {
            CipherBytes::StoreLE32(block + 4 * (word - 20), out);
        }
    }
    CipherBytes::CopyTag(tag, length, block);
    CleanSecure(block, sizeof(block));
}

bool SimAcorn128::CheckTag(const uint8_t* tag, size_t length)
{
    return CompareWithComputedTag(tag, length);
}

void SimAcorn128::Clear()
{
    // The snapshot holds the key as well.
    CleanSecure(&m_state, sizeof(m_state));
    CleanSecure(&m_snapshot, sizeof(m_snapshot));
}
