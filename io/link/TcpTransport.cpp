/*
 * Passes an endpoint's addresses, ports, time-out and role on to the TCP facade.
 */
#include "io/link/TcpTransport.h"

void TcpTransport::Setup(const TransportEndpoint& endpoint)
{
    m_tcp.Initialize(endpoint.localAddress, endpoint.localPort, endpoint.remoteAddress,
        endpoint.remotePort, endpoint.timeoutMs, endpoint.serving);
}
