/*
 * Fits the two serial port classes to the polled transport interface. The constructors do the
 * opening, retries included, so Open merely reports the outcome. Read polls the device first and
 * then takes bytes from the port's buffer.
 */
#include "io/transport/SerialTransport.h"

#include <algorithm>

namespace {
constexpr int kBufferSize = 4096;
}

SerialTransport::SerialTransport(const char* portName, int baud, int controlCode)
    : m_port(kBufferSize)
{
    m_port.Initialize(portName, baud, 0, 8, 1, controlCode);
}

int SerialTransport::Open()
{
    return m_port.IsPortOpen() > 0 ? 1 : -1;
}

int SerialTransport::Available()
{
    if (m_port.IsPortOpen() < 0)
        return -1;
    return m_port.BytesAvailable();
}

int SerialTransport::Read(uint8_t* buffer, int capacity)
{
    if (m_port.IsPortOpen() < 0)
        return -1;
    m_port.RecvProcess();
    return m_port.RecvData(buffer, capacity);
}

int SerialTransport::Write(const uint8_t* data, int length)
{
    return m_port.Send(data, length);
}

Rs485Transport::Rs485Transport(const char* portName, int baud, int controlCode, int slaveAddress)
    : m_port(kBufferSize)
    , m_address(slaveAddress)
{
    m_port.Initialize(portName, baud, controlCode);
}

int Rs485Transport::Open()
{
    return m_port.IsPortOpen() >= 0 ? 1 : -1;
}

int Rs485Transport::Available()
{
    if (m_port.IsPortOpen() < 0)
        return -1;
    return m_port.BytesAvailable();
}

int Rs485Transport::Read(uint8_t* buffer, int capacity)
{
    // Sim485Comm has no pass-through for the two calls below, so they go to its serial port, which
    // is null until Initialize.
    if (m_port.IsPortOpen() < 0 || !m_port.Serial())
        return -1;
    m_port.Serial()->RecvProcess();
    return m_port.Serial()->RecvData(buffer, capacity);
}

// The whole frame goes in one prefixed write, so a partial count can only mean failure.
int Rs485Transport::Write(const uint8_t* data, int length)
{
    // Send subtracts its 2 prefix bytes from the serial count, so a device answer of -1 arrives as
    // -3; the comparison turns that into -1 as well.
    const int sent = m_port.Send(m_address, data, length);
    return sent == length ? sent : -1;
}
