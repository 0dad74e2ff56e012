// Random bytes as board replies: the accept rule, the checksum and length checks, the device
// description, the configuration blocks and a cyclic reply for the tree the description built.

#include "io/board/BoardConfigBlock.h"
#include "io/board/BoardCyclic.h"
#include "io/board/BoardDescription.h"
#include "io/board/BoardFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Accepts the bytes as they might arrive, in reads of 1 to 16 bytes.
int AcceptFrame(const uint8_t* data, size_t size, std::vector<uint8_t>& buffer)
{
    if (size == 0)
        return -1;
    const int capacity = 4 + (data[0] % 2 ? 4000 : int(size % 97));
    buffer.assign(size_t(capacity) + 1, 0);
    BoardFrame::Receiver receiver(buffer.data(), capacity);
    size_t at = 1;
    while (at < size && receiver.status() == BoardFrame::Receiver::Incomplete) {
        const int chunk = std::min<int>(1 + data[at - 1] % 16, int(size - at));
        const int n = std::min(chunk, receiver.SpaceLeft());
        std::memcpy(receiver.WritePointer(), data + at, size_t(n));
        at += size_t(n);
        receiver.Commit(n);
    }
    if (receiver.status() != BoardFrame::Receiver::Complete)
        return -1;
    return receiver.ReportedLength();
}

// Binds every IO to scratch variables and feeds the payload as a cyclic reply and request.
void ExchangeWithTree(GPIO_NODE_STRUCT& node, const uint8_t* payload, int length)
{
    std::vector<double> analog(4096, 0.0);
    std::vector<int32_t> channels(4096 * 16, 0);
    size_t a = 0;
    size_t c = 0;
    std::vector<GPIO_ENDPOINT_STRUCT*> stack;
    for (size_t i = 0; i < node.children.size(); ++i) {
        if (!node.child_is_endpoint[i])
            continue;
        auto* endpoint = static_cast<GPIO_ENDPOINT_STRUCT*>(node.children[i]);
        for (GPIO_IO_STRUCT* io : endpoint->ios) {
            if (length > 0)
                BoardConfigBlock::ReadIo(payload, length, *io);
            io->type = uint8_t(length > 0 ? payload[(a + c) % size_t(length)] % 10 : 0);
            io->analog.data = a < analog.size() ? &analog[a++] : nullptr;
            for (auto& slot : io->channels)
                slot.data = c < channels.size() ? &channels[c++] : nullptr;
        }
    }
    for (int format = 0; format < 4; ++format) {
        BoardNumberFormat f;
        f.use64BitTypes = format & 1;
        f.fixedPoint = format & 2;
        f.fractionBits = length > 0 ? payload[0] % 40 : 0;
        BoardCyclic::ProcessNode(node, payload, length, f);
        std::vector<uint8_t> request(4000);
        BoardCyclic::PrepareNode(node, request.data(), int(request.size()), format == 3, f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> frame;
    const int received = AcceptFrame(data, size, frame);
    if (received >= BoardFrame::kHeaderSize)
        BoardFrame::ChecksumMatches(frame.data(), received);

    // The whole input as a reply payload of each kind.
    const int length = int(std::min<size_t>(size, 65535));
    GPIO_ENDPOINT_STRUCT endpoint;
    GPIO_NODE_STRUCT mirror;
    BoardConfigBlock::ReadSettings(data, length, endpoint, mirror);
    GPIO_IO_STRUCT io;
    BoardConfigBlock::ReadIo(data, length, io);

    GPIO_NODE_STRUCT node;
    std::vector<GPIO_ENDPOINT_STRUCT*> endpoints;
    int in = 0, out = 0, nestedLength = 0;
    const uint8_t* nested = nullptr;
    std::string error;
    if (BoardDescription::OuterRecord(data, length, &in, &out, &nested, &nestedLength, &error)
        && BoardDescription::Build(&node, nested, nestedLength, endpoints, &error)) {
        const int rest = int(data + length - (nested + nestedLength));
        ExchangeWithTree(node, nested + nestedLength, rest);
    }
    BoardDescription::FreeChildren(&node);
    return 0;
}
