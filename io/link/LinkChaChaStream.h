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
// large span) only touch the slices handed to them and are joined by the destructor. One
// batch of slices runs at a time: an outgoing message, or the settled part of an incoming one.
class LinkChaChaStream
{
public:
    static constexpr int64_t kSliceBytes = 64 * 1024;
    // A span wanted at once that is at least this long is shared with the helpers.
    static constexpr int64_t kParallelBytes = 2 * 1024 * 1024;
    // An outgoing message at least this long is enciphered ahead by the helpers while the owner
    // writes the slices that are ready; an incoming one at least this long is deciphered by the
    // helpers slice by slice as its bytes settle, while the owner reads on. On one thread a side
    // pays for its cipher and its socket calls one after the other (over loopback a send also
    // does the kernel's delivery work); with the helpers the cipher runs beside the socket calls
    // and on several cores. Shorter messages stay on the owner's core, where starting and ending
    // a batch would cost more than the cipher.
    static constexpr int64_t kOverlapBytes = 64 * 1024;
    // Slices of a message shared with the helpers: messages below this size are cut into
    // kSmallSliceBytes slices, so that even the smallest has four.
    static constexpr int64_t kLargeSliceFrom = 256 * 1024;
    static constexpr int64_t kSmallSliceBytes = 16 * 1024;
    static int64_t SliceBytesFor(int64_t length)
    {
        return length >= kLargeSliceFrom ? kSliceBytes : kSmallSliceBytes;
    }

    explicit LinkChaChaStream(const uint8_t formedKey[32]);
    // Helper threads of each stream created from now on (0: none, the owner's thread does all).
    // By default the setting QORV_LINK_HELPERS, else two (fewer on a machine of one or two
    // cores); a negative count goes back to that default.
    static int HelperCount();
    static void SetHelperCount(int count);
    ~LinkChaChaStream();

    LinkChaChaStream(const LinkChaChaStream&) = delete;
    LinkChaChaStream& operator=(const LinkChaChaStream&) = delete;

    // XORs the keystream from message offset `offset` on over `length` bytes (`output` may
    // equal `input`); returns when done.
    void Apply(uint8_t* output, const uint8_t* input, int64_t length, int64_t offset);

    // Starts enciphering a whole message of `length` bytes in slices; WaitThrough(n) returns
    // once its first n bytes are done and answers how many are done from the start (at least
    // n, or the length), EndMessage once all are (it must be called before the buffers go away
    // or the next span starts).
    void BeginMessage(uint8_t* output, const uint8_t* input, int64_t length);
    int64_t WaitThrough(int64_t bytes);
    void EndMessage();

    // Incoming message of `length` bytes at `payload` (where its bytes lie now), deciphered in
    // place: bytes [0, through) have settled and may be deciphered (in the background).
    void IncomingSettled(uint8_t* payload, int64_t through, int64_t length);
    // Every byte of the message is deciphered when this returns; the next message starts anew.
    void FinishIncoming(uint8_t* payload, int64_t length);
    // Waits for what the helpers are deciphering (before the bytes move or are overwritten);
    // what is left stays to be deciphered by offset at the next call.
    void PauseIncoming();
    // Forgets the incoming message (after waiting for the helpers).
    void DropIncoming();

private:
    void ApplyOnSlot(
        uint8_t* output, const uint8_t* input, int64_t length, int64_t offset, int slot);
    bool HelpersReady();
    bool UsesHelpers(int64_t length);
    void StartSlices(
        uint8_t* output, const uint8_t* input, int64_t length, int64_t offset, int64_t slice);
    void QueueIncomingSlices(uint8_t* payload, int64_t through, int64_t length);

    // One slice of an incoming message handed to the helpers.
    struct IncomingSlice
    {
        uint8_t* data;
        int64_t length;
        int64_t offset;
    };

    uint8_t m_key[32];
    int m_helperCount;
    // One keystream generator per slot: 0 for the owner's thread, then one per helper.
    std::vector<std::unique_ptr<SimChaCha>> m_slots;
    std::unique_ptr<LinkParallelRunner> m_runner;
    bool m_messageRunning = false;
    int64_t m_messageLength = 0;
    int64_t m_messageDone = 0; // bytes known to be done, from the start of the message
    bool m_messageOnHelpers = false;
    int64_t m_messageSlice = kSliceBytes; // slice size of the outgoing message on the helpers
    uint8_t* m_messageOutput = nullptr;
    const uint8_t* m_messageInput = nullptr;
    // Incoming message: bytes before m_incomingDone are deciphered or with the helpers.
    int64_t m_incomingDone = 0;
    bool m_incomingOnHelpers = false; // the runner's open batch holds incoming slices
    int64_t m_incomingSlice = kSliceBytes; // slice size of the incoming message on the helpers
    std::vector<IncomingSlice> m_incomingSlices;
    int m_incomingQueued = 0;
};
