#pragma once

#include <cstdint>

// The board frame: code byte, 16-bit little-endian payload length, 8-bit payload sum, payload,
// and a pad byte when the frame would otherwise have an odd length (bit 7 of the code marks it).
// Pure code with no Qt: the master, the emulated board and the tests share it.

namespace BoardFrame {

constexpr uint8_t kRequest = 0x74;
constexpr uint8_t kReply = 0x75;
constexpr uint8_t kErrorReply = 0x76;
constexpr uint8_t kPadBit = 0x80;
constexpr int kHeaderSize = 4;
// The largest payload the 16-bit length field can carry.
constexpr int kMaxPayload = 0xFFFF;

// Board commands (first byte of a request payload).
enum Command : uint8_t {
    kCmdIdle = 0,
    kCmdConfigMode = 1,
    kCmdDataMode = 2,
    kCmdDescribe = 3,
    kCmdReadConfig = 4,
    kCmdWriteOrCyclic = 5,
    kCmdPing = 6,
};

// Writes code, length and checksum in front of the payload that already sits at frame + 4,
// and the pad byte (0) after it when 4 + n is odd; the frame needs n + 5 bytes of room.
// Returns the bytes to put on the wire (pad byte included); -1 for a length out of range.
int Seal(uint8_t* frame, uint8_t code, int payloadLength);

// Payload length read from a header as its callers take it (signed 16-bit).
int PayloadLength(const uint8_t* frame);
// True when the header's checksum matches the payload that follows it.
bool ChecksumMatches(const uint8_t* frame, int frameLength);

// The accept rule of a receiver, fed as bytes arrive into the caller's buffer.
class Receiver
{
public:
    enum Status { Incomplete, Complete, Refused, Overflow };

    Receiver(uint8_t* buffer, int capacity);

    uint8_t* WritePointer() const { return m_buffer + m_received; }
    int SpaceLeft() const { return m_capacity - m_received; }
    // Takes `count` bytes that were just placed at WritePointer().
    Status Commit(int count);
    Status status() const { return m_status; }
    // The received length without the pad byte (bytes beyond the frame that arrived in the
    // same read are counted, as they stay in the buffer).
    int ReportedLength() const;
    bool HadPad() const { return m_pad; }

private:
    Status Evaluate();

    uint8_t* m_buffer;
    int m_capacity;
    int m_received = 0;
    int m_expected = -1;
    bool m_pad = false;
    Status m_status = Incomplete;
};

} // namespace BoardFrame

// Shared helpers of the board protocol.
uint8_t GPIO_CalCheckSum(const uint8_t* bytes, int length);
void CopyByteArray(uint8_t* destination, const uint8_t* source, int length, int reverse);
uint16_t ConvertByteArrayToInt(const uint8_t* bytes, int count);
// The value clamped to [oldMin, oldMax] and mapped onto [newMin, newMax]; an empty old range
// maps to newMin.
float CalculateNewValueRngRes(
    double value, double newMax, double newMin, double oldMax, double oldMin);
