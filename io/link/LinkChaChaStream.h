#pragma once

#include "io/link/LinkParallelRunner.h"
#include "io/link/crypto/SimChaCha.h"

#include <cstdint>
#include <memory>
#include <vector>

// The keystream of a type-3 link message (ChaCha20 with the formed key, the link's nonce and
// its start counter, from the first keystream byte), applied at any byte offset of a message:
// ChaCha20 can start at any block, so large spans are cut into slices that helper threads
// encipher at the same time. The output is the same as one pass of the link's cipher.
//
// Threads: used by the owning link's one thread; the helper threads (started on the first
// large span) only touch the slices handed to them and are joined by the destructor.
class LinkChaChaStream
{
public:
    static constexpr int64_t kSliceBytes = 64 * 1024;
    // A span at least this long goes to the helpers: a message is enciphered ahead while the
    // owner sends the slices that are ready, a span wanted at once is shared. One core's vector
    // code keeps up with a loopback socket for shorter ones, and on a busy machine (measured at
    // 1 MiB) the helpers cost more than they save.
    static constexpr int64_t kParallelBytes = 2 * 1024 * 1024;

    explicit LinkChaChaStream(const uint8_t formedKey[32]);
    ~LinkChaChaStream();

    LinkChaChaStream(const LinkChaChaStream&) = delete;
    LinkChaChaStream& operator=(const LinkChaChaStream&) = delete;

    // XORs the keystream from message offset `offset` on over `length` bytes (`output` may
    // equal `input`); returns when done.
    void Apply(uint8_t* output, const uint8_t* input, int64_t length, int64_t offset);

    // Starts enciphering a whole message of `length` bytes in slices; WaitThrough(n) returns
    // once its first n bytes are done, EndMessage once all are (it must be called before the
    // buffers go away or the next span starts).
    void BeginMessage(uint8_t* output, const uint8_t* input, int64_t length);
    void WaitThrough(int64_t bytes);
    void EndMessage();

private:
    void ApplyOnSlot(
        uint8_t* output, const uint8_t* input, int64_t length, int64_t offset, int slot);
    bool UsesHelpers(int64_t length);
    void StartSlices(uint8_t* output, const uint8_t* input, int64_t length, int64_t offset);

    uint8_t m_key[32];
    // One keystream generator per slot: 0 for the owner's thread, then one per helper.
    std::vector<std::unique_ptr<SimChaCha>> m_slots;
    std::unique_ptr<LinkParallelRunner> m_runner;
    bool m_messageRunning = false;
    int64_t m_messageLength = 0;
    int64_t m_messageDone = 0; // bytes known to be done, from the start of the message
    bool m_messageOnHelpers = false;
    uint8_t* m_messageOutput = nullptr;
    const uint8_t* m_messageInput = nullptr;
};
