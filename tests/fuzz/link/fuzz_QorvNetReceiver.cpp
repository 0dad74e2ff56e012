// The framed link's reassembly over fuzzed input, over a stream and over datagrams. The first
// byte chooses the mode: random bytes delivered in random pieces and pauses, or frames that a
// well-behaved sender built from the input (payloads "enciphered" by a XOR, chunked, cut at
// random points, with a pause behind every chunk but the last). The payload ranges reported as
// settled are deciphered in place as they come, as the link does; they must stay inside the
// frame in progress, cover each payload exactly once, and a handed-out payload of a generated
// frame must be the one sent.

#include "io/link/QorvNetReceiver.h"
#include "tests/fuzz/FuzzInput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kCipherByte = 0x5A;
constexpr int64_t kHeader = QorvNetReceiver::kHeaderSize;
constexpr int64_t kTrailer = QorvNetReceiver::kTrailerSize;

// One delivery: bytes of a stream read or one datagram, then optionally a pause of the stream.
struct Delivery
{
    std::vector<uint8_t> bytes;
    bool pause = false;
};

void AppendInt64(std::vector<uint8_t>& out, int64_t value)
{
    uint8_t bytes[8];
    std::memcpy(bytes, &value, sizeof bytes);
    out.insert(out.end(), bytes, bytes + sizeof bytes);
}

// Frames as our sender builds them; the plaintexts go to `sent`.
std::vector<Delivery> Generate(
    FuzzInput& in, bool datagrams, std::vector<std::vector<uint8_t>>& sent)
{
    std::vector<Delivery> out;
    const int messages = 1 + in.Number(3);
    for (int m = 0; m < messages && !in.Empty(); ++m) {
        const int64_t length = 1 + in.Number(6000);
        std::vector<uint8_t> plain(static_cast<size_t>(length));
        for (int64_t i = 0; i < length; ++i)
            plain[size_t(i)] = uint8_t(in.Byte() + i);
        std::vector<uint8_t> frame = { 0xAA, 0xCA, 0x59, uint8_t(m) };
        AppendInt64(frame, length);
        for (uint8_t byte : plain)
            frame.push_back(byte ^ kCipherByte);
        const int64_t frameSize = int64_t(frame.size());
        int64_t chunk = in.Byte() % 2 ? kHeader + in.Number(3000) : frameSize;
        chunk = std::min(chunk, frameSize);
        for (int64_t at = 0; at < frameSize; at += chunk) {
            const int64_t piece = std::min(chunk, frameSize - at);
            std::vector<uint8_t> bytes(frame.begin() + at, frame.begin() + at + piece);
            AppendInt64(bytes, length);
            const bool last = at + piece >= frameSize;
            if (datagrams) {
                out.push_back({ bytes, false });
                continue;
            }
            // A stream piece arrives cut at random points; the sender waits behind it.
            for (size_t from = 0; from < bytes.size();) {
                const size_t count = std::min(bytes.size() - from, size_t(1 + in.Number(4000)));
                out.push_back({ std::vector<uint8_t>(
                                    bytes.begin() + long(from), bytes.begin() + long(from + count)),
                    false });
                from += count;
            }
            out.back().pause = !last;
        }
        sent.push_back(plain);
    }
    return out;
}

std::vector<Delivery> RandomBytes(FuzzInput& in)
{
    std::vector<Delivery> out;
    while (!in.Empty()) {
        const size_t count = 1 + size_t(in.Number(300));
        const bool pause = in.Byte() % 4 == 0;
        const size_t taken = std::min(count, in.Left());
        const uint8_t* bytes = in.Take(taken);
        out.push_back({ std::vector<uint8_t>(bytes, bytes + taken), pause });
    }
    return out;
}

struct Harness
{
    Harness(bool datagrams, const std::vector<std::vector<uint8_t>>* sent)
        : receiver(datagrams)
        , datagrams(datagrams)
        , sent(sent)
    {
        receiver.SetMaxPayloadLength(1 << 16);
    }

    void Settle()
    {
        int64_t start = 0;
        int64_t end = 0;
        while (receiver.TakeSettledPayload(start, end)) {
            FuzzCheck(start == settled && end > start);
            FuzzCheck(end <= receiver.Capacity());
            uint8_t* data = receiver.Data();
            for (int64_t i = start; i < end; ++i)
                data[i] ^= kCipherByte;
            settled = end;
        }
        while (receiver.TakeEchoDue() > 0) { }
    }

    void HandOut()
    {
        while (receiver.FrameReady()) {
            Settle();
            uint8_t type = 0;
            uint8_t* payload = nullptr;
            const int64_t length = receiver.TakeFrame(type, payload);
            FuzzCheck(settled == kHeader + length); // every payload byte deciphered, once
            if (sent && received < sent->size()) {
                const std::vector<uint8_t>& expected = (*sent)[received];
                FuzzCheck(int64_t(expected.size()) == length);
                FuzzCheck(std::memcmp(expected.data(), payload, expected.size()) == 0);
            }
            ++received;
            receiver.ReleaseHandedOut();
            settled = kHeader;
            Settle();
        }
    }

    void Deliver(const Delivery& delivery)
    {
        const int64_t size = int64_t(delivery.bytes.size());
        if (size == 0)
            return; // the link takes an empty datagram off its queue and looks no further
        if (datagrams) {
            if (!receiver.WantsDatagram(size))
                return;
            uint8_t* at = receiver.PrepareRead(size);
            if (!at)
                return;
            std::memcpy(at, delivery.bytes.data(), size_t(size));
            receiver.DatagramRead(size);
        } else {
            for (int64_t from = 0; from < size;) {
                const int64_t wanted = std::min(size - from, receiver.BytesWanted());
                if (wanted <= 0) {
                    if (!receiver.FrameReady())
                        return; // blocked, or nothing more is taken now
                    HandOut();
                    continue;
                }
                uint8_t* at = receiver.PrepareRead(wanted);
                if (!at)
                    return;
                std::memcpy(at, delivery.bytes.data() + from, size_t(wanted));
                receiver.StreamBytesRead(wanted);
                from += wanted;
                Settle();
            }
            if (delivery.pause)
                receiver.StreamPaused();
        }
        Settle();
    }

    QorvNetReceiver receiver;
    bool datagrams;
    const std::vector<std::vector<uint8_t>>* sent; // the plaintexts of generated frames
    int64_t settled = kHeader;
    size_t received = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    const uint8_t mode = in.Byte();
    const bool datagrams = mode & 1;
    const bool generated = mode & 2;
    std::vector<std::vector<uint8_t>> sent;
    const std::vector<Delivery> deliveries
        = generated ? Generate(in, datagrams, sent) : RandomBytes(in);
    Harness harness(datagrams, generated ? &sent : nullptr);
    for (const Delivery& delivery : deliveries) {
        harness.Deliver(delivery);
        harness.HandOut();
    }
    if (generated && !datagrams && !harness.receiver.Blocked())
        FuzzCheck(harness.received == sent.size());
    return 0;
}
