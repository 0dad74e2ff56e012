#include "io/link/LinkTransportFactory.h"

#include "io/link/TcpTransport.h"
#include "io/link/UdpTransport.h"

std::unique_ptr<Transport> CreateLinkTransport(bool tcp, int64_t udpReceiveBufferSize)
{
    if (tcp)
        return std::make_unique<TcpTransport>();
    return std::make_unique<UdpTransport>(int(udpReceiveBufferSize));
}
