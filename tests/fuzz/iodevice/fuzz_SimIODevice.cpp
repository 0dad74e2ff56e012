// The device link's receive path over fuzzed byte streams. The first three bytes choose the
// length width, the checksum, confirmation and sync settings and the receive capacity; the rest
// arrives in pieces of varying size. The link's steps run without their thread; every frame
// handed out must fit the reader's buffer, and a failed receive reads as minus the header size.

#include "model/links/SimIODevice.h"
#include "model/runtime/SimCallbacks.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

SimDisplayMsgFunc Sim_DisplayMsg = nullptr;

namespace {

class StreamDevice : public SimIODevice
{
public:
    StreamDevice(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    void CloseDevice() override { }
    void OpenDevice() override { }
    int GetDeviceState() override { return 2; }
    void GetChunkSizes(int* sendSize, int*) override { *sendSize = 5; }
    int SendBytes(const uint8_t*, int count) override { return count; }
    int ReceiveBytes(uint8_t* buffer, int capacity) override
    {
        FuzzCheck(capacity >= 1);
        if (m_position >= m_size)
            return -1; // the stream is over: a failed transport ends every wait at once
        size_t piece = 1 + (m_pieces++ * 7 + m_data[m_position]) % 23;
        piece = std::min(piece, std::min(m_size - m_position, size_t(capacity)));
        for (size_t i = 0; i < piece; ++i)
            buffer[i] = m_data[m_position + i];
        m_position += piece;
        return static_cast<int>(piece);
    }
    bool Exhausted() const { return m_position >= m_size; }

    void Drive(int width, uint8_t flags, int capacity)
    {
        ApplySettings(width, flags & 1, 0, flags & 2, false, flags & 4);
        EnableSend(16);
        EnableReceive(capacity);
        EnableSyncMode(flags & 8);
        std::vector<uint8_t> destination(size_t(capacity) + 1);
        const uint8_t payload[16] = { 1, 2, 3 };
        for (int round = 0; round < 4096 && !Exhausted(); ++round) {
            SetDeviceState(2);
            if (round % 3 == 0 && SendState() == 0) // WriteData waits while a frame is in flight
                WriteData(payload, round % 17);
            SendStep();
            ReceiveStep();
            SetDeviceState(2);
            const int k = ReadData(destination.data(), capacity);
            FuzzCheck(k <= capacity);
            FuzzCheck(k >= -HeaderSize());
            if (round % 5 == 0)
                ConfirmationStep();
            if (flags & 8)
                EnableSyncMode(true);
        }
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
    size_t m_pieces = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    StreamDevice device(data + 3, size - 3);
    device.Drive(data[0] % 5, data[1], data[2] % 64);
    return 0;
}
