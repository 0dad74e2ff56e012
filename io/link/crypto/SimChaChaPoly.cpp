/*
 * Combines the stream cipher with a one-time authenticator into authenticated encryption. Setting
 * a nonce spends keystream block 0 on the authenticator's key and starts the message at block 1.
 * Associated data must come before the first message bytes, which close that phase; without the
 * restore flag the ciphertext is then authenticated in both directions. The tag comes last and
 * uses up the authenticator, so each message needs its own nonce call.
 */
#include "io/link/crypto/SimChaChaPoly.h"

#include "io/link/crypto/CipherBytes.h"
#include "io/link/crypto/LinkCipherDefaults.h"

#include <algorithm>

// SetIV with a 12-byte nonce starts the block counter at 0; the preset relies on that.
static_assert(LinkCipherDefaults::kChaChaCounter == 0);
// At 8 bytes SetIV would lay the nonce out with a two-word counter, and at other sizes refuse it.
static_assert(sizeof(LinkCipherDefaults::kChaChaNonce) == 12);

SimChaChaPoly::SimChaChaPoly()
    : m_chacha(20)
    , m_s {}
    , m_authLength(0)
    , m_dataLength(0)
    , m_dataStarted(false)
    , m_ivLength(8)
{
    PresetLinkNonce();
}

void SimChaChaPoly::PresetLinkNonce()
{
    m_chacha.SetIV(LinkCipherDefaults::kChaChaNonce, sizeof(LinkCipherDefaults::kChaChaNonce));
}

SimChaChaPoly::~SimChaChaPoly()
{
    Clear();
}

bool SimChaChaPoly::SetKey(const uint8_t* key, size_t length)
{
    return m_chacha.SetKey(key, length);
}

bool SimChaChaPoly::SetIV(const uint8_t* iv, size_t length)
{
    // On refusal the authenticator and lengths stay as they are, but the inner cipher has renewed
    // its snapshot with the current key.
    if (!m_chacha.SetIV(iv, length)) {
        return false;
    }
    uint32_t words[16];
    m_chacha.KeystreamBlock(words); // block 0 keys the authenticator
    uint8_t block[64];
    for (int i = 0; i < 16; ++i) {
        CipherBytes::StoreLE32(block + 4 * i, words[i]);
    }
    m_poly.Reset(block);
    // Reset takes its multiplier from bytes 0 to 15; the next 16 are added at the very end by
    // Finalize.
    std::copy(block + 16, block + 32, m_s);
    const uint8_t one[8] = { 1, 0, 0, 0, 0, 0, 0, 0 };
    // With a 12-byte nonce, writing 8 bytes would zero the nonce's first word.
    m_chacha.setCounter(one, length == 12 ? 4 : 8); // the message starts at block 1
    SimCrypto::CleanSecure(words, sizeof(words));
    SimCrypto::CleanSecure(block, sizeof(block));
    m_authLength = 0;
    m_dataLength = 0;
    m_dataStarted = false;
    m_ivLength = static_cast<uint8_t>(length);
    return true;
}

void SimChaChaPoly::AddAuthData(const uint8_t* data, size_t length)
{
    // Once message data has begun, late associated data is dropped without a report.
    if (m_dataStarted || data == nullptr) {
        return;
    }
    m_poly.Update(data, length);
    m_authLength += length;
}

void SimChaChaPoly::StartData()
{
    if (!m_dataStarted) {
        m_poly.Pad(); // the associated data ends on a chunk boundary
        m_dataStarted = true;
    }
}

void SimChaChaPoly::Encrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore)
{
    StartData();
    m_chacha.Encrypt(output, input, length, restore);
    // The authenticator takes ciphertext, which exists only after the cipher has run.
    if (restore == 0) {
        m_poly.Update(output, length);
    }
    m_dataLength += length;
}

void SimChaChaPoly::Decrypt(uint8_t* output, const uint8_t* input, size_t length, uint8_t restore)
{
    StartData();
    if (restore == 0) {
        m_poly.Update(input, length); // before deciphering, which may overwrite the input
    }
    m_chacha.Decrypt(output, input, length, restore);
    m_dataLength += length;
}

void SimChaChaPoly::ComputeTag(uint8_t* tag, size_t length)
{
    // Pads the message, or the associated data if no message came. With 20 associated and 5
    // message bytes the authenticator absorbs 32 + 16 + 16 bytes. A second call would absorb
    // another length block and give a different tag.
    m_poly.Pad();
    uint8_t lengths[16];
    CipherBytes::StoreLE64(lengths, m_authLength);
    CipherBytes::StoreLE64(lengths + 8, m_dataLength);
    m_poly.Update(lengths, sizeof(lengths));
    m_poly.Finalize(m_s, tag, length);
}

bool SimChaChaPoly::CheckTag(const uint8_t* tag, size_t length)
{
    return CompareWithComputedTag(tag, length);
}

void SimChaChaPoly::Clear()
{
    m_chacha.Clear();
    m_poly.Clean();
    CleanSecure(m_s, sizeof(m_s));
    m_authLength = 0;
    m_dataLength = 0;
    m_dataStarted = false;
    m_ivLength = 8;
    // Must follow the wipe of the inner cipher, which would otherwise erase the nonce again.
    PresetLinkNonce(); // a cleared object behaves like a new one
}
