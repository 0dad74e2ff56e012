#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class LinkChaChaStream;
class SimCrypto;

// The cipher of a framed link's payloads, set up from the link's cipher type and key text the
// same way in every peer. The result is byte for byte that of one Encrypt or Decrypt call over
// the whole message with the restore flag set.
//
// ChaCha20 (type 3) can start at any block: the link enciphers a message slice by slice as it
// sends it (large ones on several cores) and deciphers an incoming one in place as its bytes
// arrive. ACORN-128 and Ascon-128 run only from a message's start to its end in one call (a
// continued call would pad, or move the rate position on): a message is enciphered whole before
// it is sent and deciphered in place once it is complete, on the one object both directions
// share, so Ascon-128's rate position runs on in message order as before.
//
// Threads: used by the owning link's one thread (type 3 shares large spans with helper threads
// of its own). Owns its cipher objects.
class LinkPayloadCipher
{
public:
    // Null for a cipher type without a cipher (anything but 1, 2, 3).
    static std::unique_ptr<LinkPayloadCipher> Create(int cipherType, const QString& key);
    ~LinkPayloadCipher();

    LinkPayloadCipher(const LinkPayloadCipher&) = delete;
    LinkPayloadCipher& operator=(const LinkPayloadCipher&) = delete;

    // Outgoing message: BeginSend, then EncipherThrough(n) makes sure its first n bytes are in
    // `output` and answers how many from the start are (at least n, or the length); EndSend
    // once the message is left (before its buffers change).
    void BeginSend(uint8_t* output, const uint8_t* input, int64_t length);
    int64_t EncipherThrough(int64_t bytes);
    void EndSend();
    // True when EncipherThrough does the work (so a message is worth sending in slices), false
    // when BeginSend has enciphered the whole message.
    bool EnciphersWhileSending() const { return m_chacha != nullptr; }

    // Deciphers bytes [offset, offset + length) of an incoming message in place; without
    // DeciphersAsBytesArrive only the whole message at once.
    void Decipher(uint8_t* data, int64_t length, int64_t offset);
    bool DeciphersAsBytesArrive() const { return m_chacha != nullptr; }

    // The incoming message of `length` bytes at `payload` (where its bytes lie now): with
    // DeciphersAsBytesArrive its bytes [0, through) have settled and may be deciphered, on
    // helper threads for a large message while the link reads on. FinishIncoming returns with
    // the whole message deciphered (all at once without DeciphersAsBytesArrive).
    void IncomingSettled(uint8_t* payload, int64_t through, int64_t length);
    void FinishIncoming(uint8_t* payload, int64_t length);
    // Before the incoming bytes move: waits until no helper touches them.
    void PauseIncoming();
    // Before the incoming bytes are dropped or overwritten.
    void DropIncoming();

private:
    LinkPayloadCipher() = default;
    bool SetUp(int cipherType, const QString& key);

    std::unique_ptr<SimCrypto> m_whole; // types 1 and 2, both directions
    std::unique_ptr<LinkChaChaStream> m_chacha; // type 3
    int64_t m_sendLength = 0; // of the outgoing message
};
