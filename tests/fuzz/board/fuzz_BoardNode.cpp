// Random bytes as the board master's requests, on the board side: the model-side node fed as a
// stream in reads of random size (with a buffer of random size, allocated exactly so that the
// sanitizer sees any write past it), and the emulated board fed whole frames, with device
// replies of any length and its stand-in device fed the same frames.

#include "io/board/SimGpioNode.h"
#include "io/transport/EmulatedBoardTransport.h"
#include "model/board/QorvNode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

void FeedNode(const uint8_t* data, size_t size)
{
    if (size < 4)
        return;
    const int di = data[0] % 4, dout = data[1] % 4, udi = data[2] % 3, udo = data[3] % 3;
    const int total = di + dout + 1 + 1 + udi + udo;
    std::vector<GPIO_IO_STRUCT> ios(static_cast<size_t>(total));
    GPIO_IO_GRP_STRUCT group { ios.data(), di, dout, 1, 1, 0, udi, udo, total };
    const int bufferSize = 8 + (data[0] >> 2) * 4;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[size_t(bufferSize)]);
    QorvNode node;
    node.Initialize("fuzz", &group, buffer.get(), bufferSize);
    size_t at = 4;
    uint8_t out[64];
    for (int guard = 0; guard < 4096 && at < size; ++guard) {
        const int chunk = std::min<int>(1 + data[at] % 32, int(size - at - 1));
        ++at;
        int count = data[at - 1] == 0xFF ? -1 : chunk;
        const uint8_t* in = data + at;
        at += size_t(std::max(chunk, 0));
        for (int step = 0; step < 64; ++step) {
            int outCount = 0;
            node.Loop(in, &count, out, 1 + int(data[at - 1] % sizeof out), &outCount);
            if (outCount == 0)
                break;
        }
    }
}

void FeedEmulatedBoard(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    SimGpioNode board;
    board.Init("fuzz", data[0] % 3, data[0] / 3 % 3, data[1] % 2, data[1] / 2 % 2, 1, 1, 1,
        data[1] / 4 % 3, data[1] / 12 % 3);
    size_t at = 2;
    std::vector<uint8_t> reply(McuNode::kBufferSize + 8);
    std::vector<uint8_t> values(4 + 4 * 255);
    EmulatedBoardTransport standIn(&board);
    uint8_t answer[64];
    while (at < size) {
        const size_t length = std::min<size_t>(1 + data[at], size - at);
        std::vector<uint8_t> frame(data + at, data + at + length);
        board.SetParentData(frame.data(), int(frame.size()));
        // A device behind the board answers with bytes of any length before the reply is taken;
        // the same bytes reach the stand-in of a board without a device as a raw-value frame.
        const int count = board.GetDeviceOutData(values.data());
        std::vector<uint8_t> device(4 + length + 4, 0);
        std::copy(frame.begin(), frame.end(), device.begin() + 4);
        board.SetDeviceInData(device.data(), int(length) - int(data[at] % 5));
        board.GetParentData(reply.data());
        board.SetDeviceInData(values.data(), count);
        standIn.Write(frame.data(), int(frame.size()));
        while (standIn.Read(answer, int(sizeof answer)) > 0) { }
        at += length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FeedNode(data, size);
    FeedEmulatedBoard(data, size);
    return 0;
}
