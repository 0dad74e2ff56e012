/*
 * Runs Ascon-128 as a stream that can be fed in pieces: SetKey, SetIV, optional AddAuthData,
 * Encrypt or Decrypt, then ComputeTag. They share a five-word state whose first word takes the
 * data; m_position tells which of its bytes comes next, and m_mode whether associated data has
 * been started or closed. SetIV also keeps a copy of the key and the initialised state, which a
 * message with the restore flag copies back before processing.
 */
#include "io/link/crypto/SimAscon128.h"

#include "io/link/crypto/CipherBytes.h"

#include <cstring>

namespace {

// Ascon-128: key 128 bits, rate 64 bits, 12 and 6 rounds.
constexpr uint64_t kInitialWord = 0x80400C0600000000ull;

// n must be 1 to 63, since a shift by 64 is undefined.
uint64_t rotateRight(uint64_t x, int n)
{
    return (x >> n) | (x << (64 - n));
}

} // namespace

void asconPermute(uint64_t s[5], int rounds)
{
    // Local words, so the rounds run in registers.
    uint64_t x0 = s[0], x1 = s[1], x2 = s[2], x3 = s[3], x4 = s[4];
    // Shorter runs use the last round constants, not the first: 6 rounds go through indices 6 to
    // 11, starting at 0xF0 - 6 * 0x0F = 0x96.
    for (int round = 12 - rounds; round < 12; ++round) {
        x2 ^= uint64_t(0xF0 - round * 0x0F);
        // substitution layer
        x0 ^= x4;
        x4 ^= x3;
        x2 ^= x1;
        // All five terms are taken before any word changes, because each needs its neighbours' old
        // values.
        const uint64_t t0 = ~x0 & x1, t1 = ~x1 & x2, t2 = ~x2 & x3, t3 = ~x3 & x4, t4 = ~x4 & x0;
        x0 ^= t1;
        x1 ^= t2;
        x2 ^= t3;
        x3 ^= t4;
        x4 ^= t0;
        x1 ^= x0;
        x0 ^= x4;
        x3 ^= x2;
        x2 = ~x2;
        // linear diffusion layer
        x0 ^= rotateRight(x0, 19) ^ rotateRight(x0, 28);
        x1 ^= rotateRight(x1, 61) ^ rotateRight(x1, 39);
        x2 ^= rotateRight(x2, 1) ^ rotateRight(x2, 6);
        x3 ^= rotateRight(x3, 10) ^ rotateRight(x3, 17);
        x4 ^= rotateRight(x4, 7) ^ rotateRight(x4, 41);
    }
    s[0] = x0;
    s[1] = x1;
    s[2] = x2;
    s[3] = x3;
    s[4] = x4;
}

SimAscon128::SimAscon128()
    : m_key {}
    , m_s {}
    , m_snapshotKey {}
    , m_snapshotS {}
    , m_position(7)
    , m_mode(kStarted)
{
}

SimAscon128::~SimAscon128()
{
    Clear();
}

// Stores the key words only; the state takes them up at the next SetIV. A restoring message brings
// back the key of the last SetIV, replacing one set since.
bool SimAscon128::SetKey(const uint8_t* key, size_t length)
{
    if (key == nullptr || length != KeySize()) {
        return false;
    }
    m_key[0] = CipherBytes::LoadBE64(key);
    m_key[1] = CipherBytes::LoadBE64(key + 8);
    return true;
}

bool SimAscon128::SetIV(const uint8_t* iv, size_t length)
{
    if (iv == nullptr || length != IVSize()) {
        return false;
    }
    m_s[0] = kInitialWord;
    m_s[1] = m_key[0];
    m_s[2] = m_key[1];
    m_s[3] = CipherBytes::LoadBE64(iv);
    m_s[4] = CipherBytes::LoadBE64(iv + 8);
    asconPermute(m_s, 12);
    // Mixing the key in again after the permutation keeps the state from being run backwards to
    // the key.
    m_s[3] ^= m_key[0];
    m_s[4] ^= m_key[1];
    m_position = 7;
    m_mode = kStarted;
    std::memcpy(m_snapshotKey, m_key, sizeof(m_key));
    std::memcpy(m_snapshotS, m_s, sizeof(m_s));
    return true;
}

void SimAscon128::Advance()
{
    if (m_position == 0) {
        asconPermute(m_s, 6);
        m_position = 7;
    } else {
        --m_position;
    }
}

void SimAscon128::AddAuthData(const uint8_t* data, size_t length)
{
    if (m_mode == kMessage) {
        return;
    }
    for (size_t i = 0; data != nullptr && i < length; ++i) {
        XorRateByte(data[i]);
        Advance();
    }
    // Set even for null or empty data, so EndAuth then pads and permutes as it does after real
    // bytes.
    m_mode = kAuthData;
}

void SimAscon128::EndAuth()
{
    // Without an AddAuthData call there is no padding block, only the separation bit below.
    if (m_mode == kAuthData) {
        XorRateByte(0x80);
        asconPermute(m_s, 6);
    }
    if (m_mode != kMessage) {
        m_s[4] ^= 1; // domain separation between associated data and message
    }
    m_position = 7;
    m_mode = kMessage;
}

void SimAscon128::StartMessage(uint8_t restore)
{
    // Needed even when the restore below overwrites the state, as it also sets the mode and the
    // first message's position.
    if (m_mode != kMessage) {
        EndAuth();
    }
    if (restore != 0) {
        // Position and mode stay: the next message continues at the rate byte the last one left.
        std::memcpy(m_key, m_snapshotKey, sizeof(m_key));
        std::memcpy(m_s, m_snapshotS, sizeof(m_s));
    }
}

void SimAscon128::Process(uint8_t* output, const uint8_t* input, size_t length, bool decipher)
{
    size_t i = 0;
    while (i < length) {
        // Only at a word boundary; after 3 single bytes the position is 4, and the next 5 go one
        // by one.
        if (m_position == 7 && length - i >= 8) {
            // A whole rate word: the same as eight single bytes.
            const uint64_t in = CipherBytes::LoadBE64(input + i);
            const uint64_t out = m_s[0] ^ in;
            // Either way the ciphertext becomes the rate word, so both peers reach the same state
            // and tag.
            m_s[0] = decipher ? in : out;
            CipherBytes::StoreBE64(output + i, out);
            asconPermute(m_s, 6);
            i += 8;
            continue;
        }
        const uint8_t in = input[i];
        const uint8_t out = RateByte() ^ in;
        // Enciphering leaves the ciphertext in the rate byte, deciphering puts the input there.
        XorRateByte(decipher ? out : in);
        output[i] = out;
        Advance();
        ++i;
    }
}

void SimAscon128::Encrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore)
{
    StartMessage(restore);
    Process(output, input, length, false);
}

void SimAscon128::Decrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore)
{
    StartMessage(restore);
    Process(output, input, length, true);
}

void SimAscon128::ComputeTag(uint8_t* tag, size_t length)
{
    if (m_mode != kMessage) {
        EndAuth();
    }
    // The padding lands on the next unused byte; after a full word that is the first byte of a
    // freshly permuted one.
    XorRateByte(0x80);
    m_s[1] ^= m_key[0];
    m_s[2] ^= m_key[1];
    // This changes the running state, so a second call would not give the same tag.
    asconPermute(m_s, 12);
    uint8_t block[16];
    CipherBytes::StoreBE64(block, m_s[3] ^ m_key[0]);
    CipherBytes::StoreBE64(block + 8, m_s[4] ^ m_key[1]);
    CipherBytes::CopyTag(tag, length, block);
    CleanSecure(block, sizeof(block));
}

bool SimAscon128::CheckTag(const uint8_t* tag, size_t length)
{
    return CompareWithComputedTag(tag, length);
}

void SimAscon128::Clear()
{
    CleanSecure(m_key, sizeof(m_key));
    CleanSecure(m_s, sizeof(m_s));
    // The snapshot holds key material too, so it is wiped along with the live state.
    CleanSecure(m_snapshotKey, sizeof(m_snapshotKey));
    CleanSecure(m_snapshotS, sizeof(m_snapshotS));
    m_position = 7;
    m_mode = kStarted;
}
