/*
 * Turns the endpoint's serving role into the receive mode of the UDP endpoint.
 */
#include "io/link/UdpTransport.h"

UdpTransport::UdpTransport(int receiveBufferSize)
    : m_receiveBufferSize(receiveBufferSize)
{
}

void UdpTransport::Setup(const TransportEndpoint& endpoint)
{
    m_serving = endpoint.serving;
    m_udp.Initialize(endpoint.localAddress, endpoint.localPort, endpoint.remoteAddress,
        endpoint.remotePort, m_receiveBufferSize);
}

int UdpTransport::Read(uint8_t* buffer, int capacity)
{
    return m_udp.Receive(buffer, capacity, nullptr, false, nullptr, !m_serving, m_serving);
}

int UdpTransport::Write(const uint8_t* data, int length)
{
    // The null address and port 0 leave the remote unchanged, so a server replies to the sender
    // last latched by Read.
    return m_udp.Send(data, length, nullptr, false, 0);
}
