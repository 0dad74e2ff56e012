#include "io/channels/SimRemoteData.h"

#include "io/channels/SimSharedMemory.h"
#include "io/link/SimTcpCommClient.h"
#include "io/link/SimTcpCommServer.h"
#include "io/link/SimUdpComm.h"

namespace {
constexpr int kServerTimeoutMs = 100;
constexpr int kClientTimeoutMs = 3000;
} // namespace

SimRemoteData::SimRemoteData(const char* localText, const char* remoteText, int kind, int dataSize)
{
    if (kind > 2) {
        const char* key = localText ? localText : remoteText;
        m_sharedMemory = std::make_unique<SimSharedMemory>(
            localText != nullptr, dataSize, QString::fromUtf8(key ? key : ""));
        return;
    }
    if (localText)
        SplitHostPort(QString::fromUtf8(localText), m_localHost, m_localPort);
    if (remoteText)
        SplitHostPort(QString::fromUtf8(remoteText), m_remoteHost, m_remotePort);
    if (m_localHost.isEmpty())
        m_localHost = QStringLiteral("127.0.0.1");
    if (m_localPort <= 0)
        m_localPort = kDefaultLocalPort;
    CreateNetworkTransport(kind);
}

SimRemoteData::~SimRemoteData() = default;

int SimRemoteData::IsOpen()
{
    if (m_client)
        return m_client->IsPortOpen(true);
    if (m_server)
        return m_server->IsPortOpen(true);
    if (m_udp)
        return m_udp->IsPortOpen();
    return m_sharedMemory->IsOpen();
}

int SimRemoteData::Write(const uint8_t* data, int length)
{
    if (IsOpen() < 1)
        return 0;
    if (m_client)
        return m_client->Send(data, length);
    if (m_server)
        return m_server->Send(data, length);
    if (m_udp)
        return m_udp->Send(data, length, nullptr, false, 0);
    return m_sharedMemory->Write(data, length);
}

int SimRemoteData::Read(uint8_t* buffer, int capacity)
{
    if (IsOpen() < 1)
        return 0;
    if (m_client)
        return m_client->Receive(buffer, capacity);
    if (m_server)
        return m_server->Receive(buffer, capacity);
    if (m_udp) // from any sender (only the configured one when given), answering it
        return m_udp->Receive(buffer, capacity, nullptr, false, nullptr, false, true);
    return m_sharedMemory->Read(buffer, capacity);
}

// "host:port" split at the last colon unless that colon is the first character; a port that
// is no number reads as 0.
void SimRemoteData::SplitHostPort(const QString& text, QString& host, int32_t& port)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0) {
        host = text;
        port = 0;
        return;
    }
    host = text.left(colon);
    port = text.mid(colon + 1).toInt();
}

void SimRemoteData::CreateNetworkTransport(int kind)
{
    const QByteArray local = m_localHost.toLatin1();
    const QByteArray remote = m_remoteHost.toLatin1();
    const char* remoteOrNull = m_remoteHost.isEmpty() ? nullptr : remote.constData();
    const auto localPort = uint16_t(m_localPort);
    const auto remotePort = uint16_t(m_remotePort);
    if (kind == 1) {
        m_client = std::make_unique<SimTcpCommClient>();
        m_client->Initialize(
            local.constData(), localPort, remoteOrNull, remotePort, kClientTimeoutMs);
    } else if (kind == 0) {
        m_server = std::make_unique<SimTcpCommServer>();
        m_server->Initialize(
            local.constData(), localPort, remoteOrNull, remotePort, kServerTimeoutMs);
    } else {
        m_udp = std::make_unique<SimUdpComm>();
        m_udp->Initialize(local.constData(), localPort, remoteOrNull, remotePort, 0);
    }
}
