#include "io/link/LinkPayloadCipher.h"

#include "io/link/LinkChaChaStream.h"
#include "io/link/crypto/LinkCipher.h"
#include "io/link/crypto/LinkCipherDefaults.h"

#include <QByteArray>
#include <algorithm>

namespace {

constexpr int kFormedKeySize = 32;
constexpr int kChaChaType = 3;

} // namespace

std::unique_ptr<LinkPayloadCipher> LinkPayloadCipher::Create(int cipherType, const QString& key)
{
    std::unique_ptr<LinkPayloadCipher> cipher(new LinkPayloadCipher());
    if (!cipher->SetUp(cipherType, key))
        return nullptr;
    return cipher;
}

LinkPayloadCipher::~LinkPayloadCipher() = default;

// Both peers form the same key from the same text and start every message from the state
// right after SetIV (restore flag 1), so the second SetKey changes nothing that is used.
bool LinkPayloadCipher::SetUp(int cipherType, const QString& key)
{
    m_whole = CreateLinkCipher(cipherType);
    if (!m_whole)
        return false;
    QByteArray text = key.toLatin1(); // characters outside Latin-1 become '?'
    const int textLength = int(key.size());
    uint8_t formed[kFormedKeySize];
    SimCrypto::FormKey(reinterpret_cast<const uint8_t*>(text.constData()), textLength, formed,
        kFormedKeySize, LinkCipherDefaults::kKeyFillByte);
    if (cipherType == kChaChaType) {
        // The keystream of ChaCha20-Poly1305 on the link (docs/link-ciphers.md), from any block.
        m_chacha = std::make_unique<LinkChaChaStream>(formed);
        m_whole.reset();
    } else {
        m_whole->SetKey(formed, m_whole->KeySize());
        m_whole->AddAuthData(nullptr, 0);
        m_whole->SetIV(m_whole->BuiltInIV(), SimCrypto::kBuiltInIVSize);
        m_whole->SetKey(reinterpret_cast<const uint8_t*>(text.constData()), size_t(textLength));
    }
    SimCrypto::CleanSecure(formed, sizeof formed);
    SimCrypto::CleanSecure(text.data(), size_t(text.size()));
    return true;
}

void LinkPayloadCipher::BeginSend(uint8_t* output, const uint8_t* input, int64_t length)
{
    m_sendLength = length;
    if (m_chacha)
        m_chacha->BeginMessage(output, input, length);
    else
        m_whole->Encrypt(output, input, size_t(length), 1);
}

int64_t LinkPayloadCipher::EncipherThrough(int64_t bytes)
{
    return m_chacha ? m_chacha->WaitThrough(bytes) : m_sendLength;
}

void LinkPayloadCipher::EndSend()
{
    if (m_chacha)
        m_chacha->EndMessage();
}

void LinkPayloadCipher::Decipher(uint8_t* data, int64_t length, int64_t offset)
{
    if (length <= 0)
        return;
    if (m_chacha)
        m_chacha->Apply(data, data, length, offset);
    else
        m_whole->Decrypt(data, data, size_t(length), 1);
}

void LinkPayloadCipher::IncomingSettled(uint8_t* payload, int64_t through, int64_t length)
{
    if (m_chacha)
        m_chacha->IncomingSettled(payload, through, length);
}

void LinkPayloadCipher::FinishIncoming(uint8_t* payload, int64_t length)
{
    if (m_chacha)
        m_chacha->FinishIncoming(payload, length);
    else
        Decipher(payload, length, 0);
}

void LinkPayloadCipher::PauseIncoming()
{
    if (m_chacha)
        m_chacha->PauseIncoming();
}

void LinkPayloadCipher::DropIncoming()
{
    if (m_chacha)
        m_chacha->DropIncoming();
}
