#include "io/link/SimTcpComm.h"

#include "io/link/LinkPermission.h"
#include "io/link/SimTcpCommBase.h"
#include "io/link/SimTcpCommClient.h"
#include "io/link/SimTcpCommServer.h"

SimTcpComm::SimTcpComm()
{
    LinkPermission::EnsureInternet("QORV: SimTcpComm: Android permission denied.");
}

SimTcpComm::~SimTcpComm() = default;

void SimTcpComm::Initialize(const char* localAddress, uint16_t localPort, const char* remoteAddress,
    uint16_t remotePort, int timeoutMs, bool server)
{
    m_isServer = server;
    if (server)
        m_endpoint = std::make_unique<SimTcpCommServer>();
    else
        m_endpoint = std::make_unique<SimTcpCommClient>();
    // The client's Initialize includes its 10 ms settling sleep.
    m_endpoint->Initialize(localAddress, localPort, remoteAddress, remotePort, timeoutMs);
}

void SimTcpComm::Reset()
{
    if (m_endpoint)
        m_endpoint->Reset();
}

int SimTcpComm::IsPortOpen(bool flush)
{
    return m_endpoint ? m_endpoint->IsPortOpen(flush) : -1;
}

int SimTcpComm::Send(const uint8_t* data, int length)
{
    return m_endpoint ? m_endpoint->Send(data, length) : 0;
}

int SimTcpComm::Receive(uint8_t* buffer, int capacity)
{
    return m_endpoint ? m_endpoint->Receive(buffer, capacity) : -1;
}

int SimTcpComm::Available()
{
    return m_endpoint ? m_endpoint->Available() : -1;
}

bool SimTcpComm::WaitReadable(int timeoutMs)
{
    return m_endpoint ? m_endpoint->WaitReadable(timeoutMs) : true;
}

QByteArray SimTcpComm::RecvAll()
{
    return m_endpoint ? m_endpoint->RecvAll() : QByteArray();
}

int SimTcpComm::Peek(uint8_t* buffer, int capacity)
{
    return m_endpoint ? m_endpoint->Peek(buffer, capacity) : -1;
}

QString SimTcpComm::GetLocalAddress() const
{
    return m_endpoint ? m_endpoint->GetLocalAddress() : QStringLiteral("null:0");
}

QString SimTcpComm::GetLocalIP() const
{
    return m_endpoint ? m_endpoint->GetLocalIP() : QStringLiteral("null");
}

int SimTcpComm::GetRemoteAddress(uint8_t* addressOut, uint16_t* portOut) const
{
    if (m_endpoint)
        return m_endpoint->GetRemoteAddress(addressOut, portOut);
    return SimTcpCommBase::WriteAddress(QHostAddress(), 0, addressOut, portOut);
}
