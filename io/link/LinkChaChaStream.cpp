#include "io/link/LinkChaChaStream.h"

#include "io/link/crypto/LinkCipherDefaults.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr int64_t kBlockBytes = 64;

// Words 12 and 13 of the input block count on as one 64-bit counter, so the count runs on into
// the nonce's first word: the start value holds that word above the start counter.
uint64_t StartCounter()
{
    const uint8_t* nonce = LinkCipherDefaults::kChaChaNonce;
    const uint64_t firstNonceWord = uint64_t(nonce[0]) | uint64_t(nonce[1]) << 8
        | uint64_t(nonce[2]) << 16 | uint64_t(nonce[3]) << 24;
    return firstNonceWord << 32 | LinkCipherDefaults::kChaChaCounter;
}

constexpr int kMostHelpers = 8;

// Two helpers with the owner's thread give three cores of cipher, more than a loopback socket
// carries, and leave the other cores to the model thread and the panel.
int DefaultHelperCount()
{
    const char* setting = std::getenv("QORV_LINK_HELPERS");
    if (setting && *setting) {
        char* end = nullptr;
        const long value = std::strtol(setting, &end, 10);
        if (*end == '\0' && value >= 0)
            return int(std::min<long>(value, kMostHelpers));
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return int(std::min(2u, cores - 1));
}

std::atomic<int> g_helperCount { -1 }; // -1: not chosen yet

} // namespace

int LinkChaChaStream::HelperCount()
{
    int count = g_helperCount.load(std::memory_order_relaxed);
    if (count < 0) {
        count = DefaultHelperCount();
        g_helperCount.store(count, std::memory_order_relaxed);
    }
    return count;
}

void LinkChaChaStream::SetHelperCount(int count)
{
    g_helperCount.store(count < 0 ? DefaultHelperCount() : std::min(count, kMostHelpers),
        std::memory_order_relaxed);
}

LinkChaChaStream::LinkChaChaStream(const uint8_t formedKey[32])
    : m_helperCount(HelperCount())
{
    std::memcpy(m_key, formedKey, sizeof m_key);
    m_slots.push_back(std::make_unique<SimChaCha>(20));
    m_slots[0]->SetKey(m_key, sizeof m_key);
}

LinkChaChaStream::~LinkChaChaStream()
{
    if (m_messageRunning)
        EndMessage();
    PauseIncoming();
    m_runner.reset(); // joins the helpers before their generators go
    SimCrypto::CleanSecure(m_key, sizeof m_key);
}

void LinkChaChaStream::Apply(uint8_t* output, const uint8_t* input, int64_t length, int64_t offset)
{
    if (length <= 0)
        return;
    if (!UsesHelpers(length)) {
        ApplyOnSlot(output, input, length, offset, 0);
        return;
    }
    StartSlices(output, input, length, offset, kSliceBytes);
    m_runner->Finish();
}

void LinkChaChaStream::BeginMessage(uint8_t* output, const uint8_t* input, int64_t length)
{
    m_messageRunning = true;
    m_messageLength = length;
    m_messageDone = 0;
    m_messageOutput = output;
    m_messageInput = input;
    m_messageOnHelpers = length >= kOverlapBytes && HelpersReady();
    m_messageSlice = SliceBytesFor(length);
    if (m_messageOnHelpers)
        StartSlices(output, input, length, 0, m_messageSlice);
}

int64_t LinkChaChaStream::WaitThrough(int64_t bytes)
{
    bytes = std::min(bytes, m_messageLength);
    if (bytes <= m_messageDone)
        return m_messageDone;
    if (m_messageOnHelpers) {
        // Slices finish in any order: each one up to the last wanted is waited for, and those
        // behind it that are done already count as well.
        const int64_t size = m_messageSlice;
        const int64_t slices = (m_messageLength + size - 1) / size;
        int64_t slice = m_messageDone / size;
        for (const int64_t lastSlice = (bytes - 1) / size; slice <= lastSlice; ++slice)
            m_runner->WaitFor(int(slice));
        while (slice < slices && m_runner->IsDone(int(slice)))
            ++slice;
        m_messageDone = std::min(m_messageLength, slice * size);
        return m_messageDone;
    }
    ApplyOnSlot(m_messageOutput + m_messageDone, m_messageInput + m_messageDone,
        bytes - m_messageDone, m_messageDone, 0);
    m_messageDone = bytes;
    return m_messageDone;
}

void LinkChaChaStream::EndMessage()
{
    if (m_messageOnHelpers)
        m_runner->Finish();
    m_messageRunning = false;
    m_messageOnHelpers = false;
}

// Seeks the slot's generator to the block of `offset`, skips into it, then XORs.
void LinkChaChaStream::ApplyOnSlot(
    uint8_t* output, const uint8_t* input, int64_t length, int64_t offset, int slot)
{
    SimChaCha& chacha = *m_slots[size_t(slot)];
    chacha.SetIV(LinkCipherDefaults::kChaChaNonce, sizeof LinkCipherDefaults::kChaChaNonce);
    const uint64_t block = StartCounter() + uint64_t(offset / kBlockBytes);
    uint8_t counter[8];
    for (int i = 0; i < 8; ++i)
        counter[i] = uint8_t(block >> (8 * i));
    chacha.setCounter(counter, sizeof counter);
    uint8_t skipped[kBlockBytes] = {};
    chacha.Encrypt(skipped, skipped, size_t(offset % kBlockBytes), 0);
    SimCrypto::CleanSecure(skipped, sizeof skipped);
    chacha.Encrypt(output, input, size_t(length), 0);
}

// Whether a span of `length` bytes wanted at once goes to the helpers.
bool LinkChaChaStream::UsesHelpers(int64_t length)
{
    // While an outgoing message holds the helpers, the owner's thread does it alone.
    return length >= kParallelBytes && !m_messageOnHelpers && HelpersReady();
}

// Creates the helpers on first use; false when there are none (one core, or the setting).
bool LinkChaChaStream::HelpersReady()
{
    if (m_runner)
        return true;
    const int helpers = m_helperCount;
    if (helpers == 0)
        return false;
    for (int slot = 1; slot <= helpers; ++slot) {
        m_slots.push_back(std::make_unique<SimChaCha>(20));
        m_slots.back()->SetKey(m_key, sizeof m_key);
    }
    m_runner = std::make_unique<LinkParallelRunner>(helpers);
    return true;
}

// Slices start at multiples of `slice` from the start of the span.
void LinkChaChaStream::StartSlices(
    uint8_t* output, const uint8_t* input, int64_t length, int64_t offset, int64_t slice)
{
    PauseIncoming(); // the helpers serve one batch at a time
    const int slices = int((length + slice - 1) / slice);
    m_runner->Start(slices, [=](int index, int slot) {
        const int64_t start = int64_t(index) * slice;
        const int64_t count = std::min(slice, length - start);
        ApplyOnSlot(output + start, input + start, count, offset + start, slot);
    });
}

void LinkChaChaStream::IncomingSettled(uint8_t* payload, int64_t through, int64_t length)
{
    through = std::min(through, length);
    if (through <= m_incomingDone)
        return;
    // While an outgoing message holds the helpers (an echo wait reads on), the owner deciphers.
    const bool overlap = length >= kOverlapBytes && !m_messageOnHelpers && HelpersReady();
    if (!overlap) {
        ApplyOnSlot(payload + m_incomingDone, payload + m_incomingDone, through - m_incomingDone,
            m_incomingDone, 0);
        m_incomingDone = through;
        return;
    }
    QueueIncomingSlices(payload, through, length);
}

// Hands the whole slices that have settled to the helpers; a shorter rest waits for more bytes
// or for FinishIncoming.
void LinkChaChaStream::QueueIncomingSlices(uint8_t* payload, int64_t through, int64_t length)
{
    if (!m_incomingOnHelpers)
        m_incomingSlice = SliceBytesFor(length);
    const int64_t size = m_incomingSlice;
    if (through - m_incomingDone < size)
        return;
    if (!m_incomingOnHelpers) {
        const int capacity = int((length - m_incomingDone + size - 1) / size);
        if (m_incomingSlices.size() < size_t(capacity))
            m_incomingSlices.resize(size_t(capacity));
        m_incomingQueued = 0;
        m_runner->Open(capacity, [this](int index, int slot) {
            const IncomingSlice slice = m_incomingSlices[size_t(index)];
            ApplyOnSlot(slice.data, slice.data, slice.length, slice.offset, slot);
        });
        m_incomingOnHelpers = true;
    }
    while (through - m_incomingDone >= size) {
        m_incomingSlices[size_t(m_incomingQueued++)]
            = IncomingSlice { payload + m_incomingDone, size, m_incomingDone };
        m_incomingDone += size;
    }
    m_runner->Publish(m_incomingQueued);
}

void LinkChaChaStream::FinishIncoming(uint8_t* payload, int64_t length)
{
    if (m_incomingDone < length)
        ApplyOnSlot(payload + m_incomingDone, payload + m_incomingDone, length - m_incomingDone,
            m_incomingDone, 0);
    PauseIncoming();
    m_incomingDone = 0;
}

void LinkChaChaStream::PauseIncoming()
{
    if (!m_incomingOnHelpers)
        return;
    m_runner->Finish();
    m_incomingOnHelpers = false;
    m_incomingQueued = 0;
}

void LinkChaChaStream::DropIncoming()
{
    PauseIncoming();
    m_incomingDone = 0;
}
