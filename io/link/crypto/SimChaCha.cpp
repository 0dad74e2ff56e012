/*
 * Generates a keystream from a 16-word input block and XORs it over the data. The key and nonce
 * setters fill that block, the block function turns it into 64 keystream bytes, and the counter in
 * it moves on from block to block. Unused bytes of the last block are kept with a position, so a
 * message may be split over calls at any point. A snapshot of the input block and position, taken
 * whenever a nonce is set, is what the restore flag returns to, so the key has to be set before
 * the nonce.
 */
#include "io/link/crypto/SimChaCha.h"

#include "io/link/crypto/ChaChaBlocks.h"
#include "io/link/crypto/CipherBytes.h"

#include <algorithm>
#include <cstring>

namespace {

// Words 0 to 3 of the input block for keys longer than 16 bytes; shorter ones use kTau, so the two
// key sizes never share an input block.
const uint8_t kSigma[16]
    = { 'e', 'x', 'p', 'a', 'n', 'd', ' ', '3', '2', '-', 'b', 'y', 't', 'e', ' ', 'k' };
const uint8_t kTau[16]
    = { 'e', 'x', 'p', 'a', 'n', 'd', ' ', '1', '6', '-', 'b', 'y', 't', 'e', ' ', 'k' };

// out = in XOR key over n bytes, eight at a time where it can; out may equal in.
void xorBytes(uint8_t* out, const uint8_t* in, const uint8_t* key, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t a;
        uint64_t b;
        std::memcpy(&a, in + i, 8);
        std::memcpy(&b, key + i, 8);
        a ^= b;
        std::memcpy(out + i, &a, 8);
    }
    for (; i < n; ++i) {
        out[i] = in[i] ^ key[i];
    }
}

} // namespace

SimChaCha::SimChaCha(uint8_t rounds)
    : m_block {}
    , m_input {}
    , m_snapshot {}
    , m_rounds(rounds)
    , m_position(64)
    , m_snapshotPosition(64)
{
}

// Inside the destructor this runs the class's own Clear, while the members still exist.
SimChaCha::~SimChaCha()
{
    Clear();
}

void SimChaCha::HashCore(uint32_t output[16], const uint32_t input[16], uint8_t rounds)
{
    // A local copy, so the rounds run in registers whatever output and input point to.
    uint32_t x[16];
    std::copy(input, input + 16, x);
    // The division truncates, so an odd round count loses its last round: 7 runs as 6.
    for (int i = 0; i < rounds / 2; ++i) {
        // Four quarter rounds down the columns of the 4 by 4 word matrix, then four along its
        // diagonals, make one double round.
        QuarterRound(x[0], x[4], x[8], x[12]);
        QuarterRound(x[1], x[5], x[9], x[13]);
        QuarterRound(x[2], x[6], x[10], x[14]);
        QuarterRound(x[3], x[7], x[11], x[15]);
        QuarterRound(x[0], x[5], x[10], x[15]);
        QuarterRound(x[1], x[6], x[11], x[12]);
        QuarterRound(x[2], x[7], x[8], x[13]);
        QuarterRound(x[3], x[4], x[9], x[14]);
    }
    // Without this addition the rounds could be run backwards from the output to the key.
    for (int i = 0; i < 16; ++i) {
        output[i] = x[i] + input[i];
    }
    CleanSecure(x, sizeof(x));
}

bool SimChaCha::SetKey(const uint8_t* key, size_t length)
{
    uint8_t padded[32] = {};
    const bool longKey = length > 16;
    // A 20-byte key counts as long and gets 12 zero bytes; a 5-byte key gets 11, and the padded
    // half is then repeated.
    const size_t used = key == nullptr ? 0 : std::min(length, size_t(longKey ? 32 : 16));
    std::copy(key, key + used, padded);
    if (!longKey) {
        std::copy(padded, padded + 16, padded + 16); // a 16-byte key fills both halves
    }
    const uint8_t* constants = longKey ? kSigma : kTau;
    for (int i = 0; i < 4; ++i) {
        m_input[i] = CipherBytes::LoadLE32(constants + 4 * i);
    }
    for (int i = 0; i < 8; ++i) {
        m_input[4 + i] = CipherBytes::LoadLE32(padded + 4 * i);
    }
    CleanSecure(padded, sizeof(padded));
    // Drops keystream made with the old key. The snapshot still holds that key until the next
    // SetIV.
    m_position = 64;
    return true;
}

bool SimChaCha::SetIV(const uint8_t* iv, size_t length)
{
    bool accepted = iv != nullptr && (length == 12 || length == 8);
    if (accepted) {
        // 12 bytes fill words 13 to 15 and leave word 12 as counter; 8 bytes fill words 14 and 15,
        // with words 12 and 13 as counter.
        const int firstNonceWord = length == 12 ? 13 : 14;
        for (int word = 12; word < firstNonceWord; ++word) {
            m_input[word] = 0;
        }
        for (int word = firstNonceWord; word < 16; ++word) {
            m_input[word] = CipherBytes::LoadLE32(iv + 4 * (word - firstNonceWord));
        }
        m_position = 64;
    }
    // Taken after a refused nonce too, so that the snapshot picks up a key set since the last one.
    std::copy(m_input, m_input + 16, m_snapshot);
    m_snapshotPosition = m_position;
    return accepted;
}

bool SimChaCha::setCounter(const uint8_t* counter, size_t length)
{
    if (counter == nullptr || (length != 4 && length != 8)) {
        return false;
    }
    // Four bytes leave word 13 alone, which matters with a 12-byte nonce, whose first word is
    // there. The snapshot is not changed.
    for (size_t word = 0; word < length / 4; ++word) {
        m_input[12 + word] = CipherBytes::LoadLE32(counter + 4 * word);
    }
    m_position = 64;
    return true;
}

void SimChaCha::KeystreamBlock(uint32_t output[16])
{
    HashCore(output, m_input, m_rounds);
    // The block goes to the caller only and not into m_block, so the position must say that no
    // stored keystream is left.
    m_position = 64;
    m_input[12] = 1;
}

void SimChaCha::NextBlock()
{
    uint32_t words[16];
    HashCore(words, m_input, m_rounds);
    for (int i = 0; i < 16; ++i) {
        CipherBytes::StoreLE32(m_block + 4 * i, words[i]);
    }
    CleanSecure(words, sizeof(words));
    if (++m_input[12] == 0) {
        ++m_input[13]; // words 12 and 13 are one 64-bit counter
    }
    m_position = 0;
}

void SimChaCha::Encrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore)
{
    if (restore != 0) {
        std::copy(m_snapshot, m_snapshot + 16, m_input);
        m_position = m_snapshotPosition;
    }
    // What is left of the current block, then whole blocks several at a time, then the start of
    // one more block: the same keystream bytes as one block after the other.
    const size_t left = std::min(length, size_t(64 - m_position));
    // From position 60, 200 bytes take 4 from the old block, 192 as three whole blocks and 4 from
    // a new one, leaving the position at 4.
    if (left > 0) {
        xorBytes(output, input, m_block + m_position, left);
        m_position = static_cast<uint8_t>(m_position + left);
        output += left;
        input += left;
        length -= left;
    }
    const size_t blocks = length / 64;
    if (blocks > 0) {
        // Reached only with m_block used up. NextBlock continues from m_input, so its counter has
        // to be past these blocks by then.
        ChaChaBlocks::XorBlocks(output, input, blocks, m_input, m_rounds);
        output += 64 * blocks;
        input += 64 * blocks;
        length -= 64 * blocks;
    }
    if (length > 0) {
        NextBlock();
        xorBytes(output, input, m_block, length);
        m_position = static_cast<uint8_t>(length);
    }
}

void SimChaCha::Decrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore)
{
    // XOR with the same keystream undoes itself, so both directions share one routine.
    Encrypt(output, input, length, restore);
}

void SimChaCha::Clear()
{
    // This wipes the constants along with the key, so SetKey and then SetIV must come before
    // further use; the round count stays.
    CleanSecure(m_input, sizeof(m_input));
    CleanSecure(m_block, sizeof(m_block));
    CleanSecure(m_snapshot, sizeof(m_snapshot)); // holds the key as well
    m_position = 64;
    m_snapshotPosition = 64;
}
