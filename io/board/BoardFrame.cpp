#include "io/board/BoardFrame.h"

#include <algorithm>
#include <cmath>

namespace BoardFrame {

int Seal(uint8_t* frame, uint8_t code, int payloadLength)
{
    if (payloadLength < 0 || payloadLength > kMaxPayload)
        return -1;
    const bool pad = ((kHeaderSize + payloadLength) & 1) != 0;
    frame[0] = uint8_t((code & ~kPadBit) | (pad ? kPadBit : 0));
    frame[1] = uint8_t(payloadLength & 0xFF);
    frame[2] = uint8_t(payloadLength >> 8);
    frame[3] = GPIO_CalCheckSum(frame + kHeaderSize, payloadLength);
    if (pad)
        frame[kHeaderSize + payloadLength] = 0;
    return kHeaderSize + payloadLength + (pad ? 1 : 0);
}

int PayloadLength(const uint8_t* frame)
{
    return int(int16_t(ConvertByteArrayToInt(frame + 1, 2)));
}

bool ChecksumMatches(const uint8_t* frame, int frameLength)
{
    const int n = PayloadLength(frame);
    if (n < 0 || kHeaderSize + n > frameLength)
        return false;
    return GPIO_CalCheckSum(frame + kHeaderSize, n) == frame[3];
}

Receiver::Receiver(uint8_t* buffer, int capacity)
    : m_buffer(buffer)
    , m_capacity(std::max(capacity, 0))
{
}

Receiver::Status Receiver::Commit(int count)
{
    if (m_status != Incomplete || count <= 0)
        return m_status;
    const bool first = m_received == 0;
    m_received += std::min(count, SpaceLeft());
    if (first) {
        m_pad = (m_buffer[0] & kPadBit) != 0;
        m_buffer[0] &= uint8_t(~kPadBit);
        if (m_buffer[0] != kRequest && m_buffer[0] != kReply && m_buffer[0] != kErrorReply)
            return m_status = Refused;
    }
    return m_status = Evaluate();
}

Receiver::Status Receiver::Evaluate()
{
    if (m_expected < 0 && m_received >= kHeaderSize)
        m_expected = kHeaderSize + int(ConvertByteArrayToInt(m_buffer + 1, 2)) + (m_pad ? 1 : 0);
    if (m_expected >= 0 && m_received >= m_expected)
        return Complete;
    if (m_received >= m_capacity)
        return Overflow;
    return Incomplete;
}

int Receiver::ReportedLength() const
{
    return m_received - (m_pad ? 1 : 0);
}

} // namespace BoardFrame

uint8_t GPIO_CalCheckSum(const uint8_t* bytes, int length)
{
    uint8_t sum = 0;
    for (int i = 0; i < length; ++i)
        sum = uint8_t(sum + bytes[i]);
    return sum;
}

void CopyByteArray(uint8_t* destination, const uint8_t* source, int length, int reverse)
{
    for (int i = 0; i < length; ++i)
        destination[i] = reverse ? source[length - 1 - i] : source[i];
}

uint16_t ConvertByteArrayToInt(const uint8_t* bytes, int count)
{
    if (count <= 0)
        return 0;
    if (count == 1)
        return bytes[0];
    return uint16_t(bytes[0] | (bytes[1] << 8));
}

float CalculateNewValueRngRes(
    double value, double newMax, double newMin, double oldMax, double oldMin)
{
    const double span = oldMax - oldMin;
    // An empty or reversed range has nothing to map from.
    if (!(std::fabs(span) > 0.0))
        return float(newMin);
    const double clamped
        = std::min(std::max(value, std::min(oldMin, oldMax)), std::max(oldMin, oldMax));
    return float(newMin + (newMax - newMin) * (clamped - oldMin) / span);
}
