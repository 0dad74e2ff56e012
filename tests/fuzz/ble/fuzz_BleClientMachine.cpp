// The BLE client's state machine fed with scripted helper replies (types and payloads), helper
// states, commands, output lengths and clock steps through a host that plays the link. Each
// record of the input:
//   byte 0: bits 0-1 the command (0 poll, 1 send, 2 reset -1, 3 an unknown 7); bits 2-4 the
//           helper state (-2 .. 2, by value mod 5); bit 5 a reply follows; bit 6 a reset request
//           from another thread; bit 7 a local server (first record only)
//   byte 1: bits 0-3 the first output length, bits 4-7 the second (0 .. 15 bytes)
//   bytes 2-3: the clock step in ms (little-endian)
//   with a reply: its type byte, its length (2 bytes, little-endian, cut to what is left), the
//   payload
// The output blocks are heap blocks of exactly their length, so a write past one is caught.
#include "app/devices/ble/logic/BleClientHost.h"
#include "app/devices/ble/logic/BleClientMachine.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class ScriptedHost : public BleClientHost
{
public:
    int64_t NowMs() override { return m_now; }
    void Report(int, const QString& text) override { m_reportBytes += text.size(); }
    bool HelperExists() override { return m_helper; }
    void StartHelper(bool) override { m_helper = true; }
    int HelperState() override { return m_helperState; }
    void DeleteHelper() override { m_helper = false; }
    bool HelperEnding() override { return (m_now & 64) != 0; }
    bool LinkExists() override { return m_link; }
    void CreateLink() override { m_link = true; }
    void DropLink() override { m_link = false; }
    void FlushLink() override { m_reply.clear(); }
    uint8_t* SendBuffer(int64_t length) override
    {
        if (length < 0 || length > 1 << 16)
            std::abort();
        m_send.resize(size_t(length));
        return m_send.data();
    }
    void Send(uint8_t, int64_t length) override
    {
        if (length < 0 || size_t(length) > m_send.size())
            std::abort();
    }
    void Resend() override { }
    int64_t Receive(uint8_t& type, const uint8_t*& payload) override
    {
        if (!m_hasReply)
            return 0;
        m_hasReply = false;
        type = m_replyType;
        // The payload lives in a block of exactly its length.
        m_held = std::make_unique<uint8_t[]>(m_reply.size());
        std::memcpy(m_held.get(), m_reply.data(), m_reply.size());
        payload = m_held.get();
        return int64_t(m_reply.size());
    }

    int64_t m_now = 0;
    int m_helperState = 1;
    bool m_helper = false;
    bool m_link = false;
    bool m_hasReply = false;
    uint8_t m_replyType = 0;
    std::vector<uint8_t> m_reply;
    size_t m_reportBytes = 0;

private:
    std::vector<uint8_t> m_send;
    std::unique_ptr<uint8_t[]> m_held;
};

bool ValidState(int32_t state)
{
    return (state >= 0 && state <= 5) || state == 14;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    ScriptedHost host;
    BleClientMachine machine(host, "1;2;3;4;5;6;16;;", (data[0] & 0x80) != 0);
    const unsigned char in[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    size_t at = 0;
    while (at + 4 <= size) {
        const uint8_t op = data[at];
        const int commands[4] = { 0, 1, -1, 7 };
        const int command = commands[op & 3];
        host.m_helperState = int((op >> 2) & 7) % 5 - 2;
        const int out1Length = data[at + 1] & 15;
        const int out2Length = data[at + 1] >> 4;
        host.m_now += data[at + 2] | (data[at + 3] << 8);
        at += 4;
        if ((op & 0x20) && at + 3 <= size) {
            host.m_replyType = data[at];
            size_t length = data[at + 1] | (data[at + 2] << 8);
            at += 3;
            if (length > size - at)
                length = size - at;
            host.m_reply.assign(data + at, data + at + length);
            host.m_hasReply = !host.m_reply.empty();
            at += length;
        }
        if (op & 0x40)
            machine.RequestReset();
        auto out1 = std::make_unique<unsigned char[]>(size_t(out1Length));
        auto out2 = std::make_unique<unsigned char[]>(size_t(out2Length));
        machine.Process(in, 8, out1.get(), out1Length, out2.get(), out2Length, command);
        if (!ValidState(machine.State()) || machine.RetriesLeft() < 0
            || machine.RetriesLeft() > BleClientMachine::kRetries)
            std::abort();
    }
    return 0;
}
